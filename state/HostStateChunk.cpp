// The host state chunk: everything a reopened project gets back (both slots with their preset
// names, baselines and dirty masks, the active slot, the bypass and the shortcut switch), and
// the older chunk that held only the parameter tree.

#include "engine/ParameterIds.h"
#include "engine/QuarnAudioProcessor.h"
#include "state/ParameterTreeReader.h"
#include "state/SafeXml.h"

namespace
{
    constexpr size_t baselineBlockBytes = 15 * sizeof (float);

    // Far above any real slot block, and small enough that a chunk holding two of them can be
    // read back.
    constexpr size_t maxSlotBlockBytes = 256 * 1024;

    // Far above any preset name; a longer one is ignored, so that a saved chunk stays within the
    // reader's size cap.
    constexpr int maxPresetPathLength = 1024;

    constexpr int usedMaskBits = 0x7fff;

    const char* const stateChildNames[] { "STATE_A", "STATE_B" };
    const char* const baselineChildNames[] { "BASELINE_A", "BASELINE_B" };
    const char* const presetPathNames[] { "presetAPath", "presetBPath" };
    const char* const dirtyMaskNames[] { "dirtyMaskA", "dirtyMaskB" };

    // MemoryBlock::fromBase64Encoding allocates whatever byte count the text announces ("-1."
    // throws, "1500000000." takes 1.5 GB), so the count is checked first.
    bool decodeBlockText (const juce::String& text, juce::MemoryBlock& block, size_t maxBytes)
    {
        const auto dot = text.indexOfChar ('.');
        if (dot < 0)
            return false;

        const auto count = text.substring (0, dot).trim();
        if (count.isEmpty() || count.length() > 10 || ! count.containsOnly ("0123456789")
            || (juce::uint64) count.getLargeIntValue() > maxBytes)
            return false;

        return block.fromBase64Encoding (text);
    }
}

juce::String QuarnAudioProcessor::encodeBaselineBlock (int slot) const
{
    slot = juce::jlimit (0, 1, slot);

    juce::MemoryOutputStream out (baselineBlockBytes);
    for (const auto& value : baseline[slot])
        out.writeFloat (value.load());

    return out.getMemoryBlock().toBase64Encoding();
}

bool QuarnAudioProcessor::readBaselineBlock (int slot, const juce::XmlElement& root, const juce::String& childName)
{
    slot = juce::jlimit (0, 1, slot);

    const auto* child = SafeXml::findChild (root, childName);
    juce::MemoryBlock block;
    if (child == nullptr || ! decodeBlockText (child->getAllSubText(), block, baselineBlockBytes)
        || block.getSize() != baselineBlockBytes)
        return false;

    juce::MemoryInputStream in (block, false);
    float values[15];
    for (auto& value : values)
    {
        value = in.readFloat();
        if (! std::isfinite (value))
            return false;
    }

    for (int i = 0; i < 15; ++i)
        baseline[slot][i] = values[i];

    hasBaseline[slot] = true;
    return true;
}

void QuarnAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // An exception must not reach the host; allocation failure is the only one possible here.
    try
    {
        const juce::ScopedLock sl (stateOperationLock);

        juce::XmlElement root ("QuarnState");
        root.setAttribute ("isStateA", isStateA.load() ? 1 : 0);
        root.setAttribute ("uiShortcutsEnabled", uiShortcutsEnabled.load() ? 1 : 0);
        root.setAttribute ("globalBypassOn", bypassOnRaw->load() > 0.5f ? 1 : 0);

        juce::MemoryBlock blocks[2];
        {
            const juce::SpinLock::ScopedLockType lock (slotLock);
            snapshotLiveState (stateBlock[juce::jlimit (0, 1, activeSlot.load())]);
            blocks[0] = stateBlock[0];
            blocks[1] = stateBlock[1];
        }

        for (int slot = 0; slot < 2; ++slot)
            root.createNewChildElement (stateChildNames[slot])->addTextElement (blocks[slot].toBase64Encoding());

        for (int slot = 0; slot < 2; ++slot)
            root.setAttribute (presetPathNames[slot], presetPath[slot]);

        for (int slot = 0; slot < 2; ++slot)
            root.setAttribute (dirtyMaskNames[slot], dirtyMask[slot].load());

        for (int slot = 0; slot < 2; ++slot)
            root.createNewChildElement (baselineChildNames[slot])->addTextElement (encodeBaselineBlock (slot));

        root.setAttribute ("pluginVersion", JucePlugin_VersionString);
        copyXmlToBinary (root, destData);
    }
    catch (...)
    {
        destData.reset();
    }
}

void QuarnAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        const auto xml = SafeXml::parseBinary (data, (size_t) juce::jmax (0, sizeInBytes));
        if (xml == nullptr)
            return;

        const juce::ScopedLock sl (stateOperationLock);

        if (SafeXml::hasTag (*xml, "QuarnState"))
            restoreCurrentState (*xml);
        else if (SafeXml::hasTag (*xml, "QuarnParams"))
            restoreLegacyState (*xml);
    }
    catch (...)
    {
    }
}

void QuarnAudioProcessor::restoreLegacyState (const juce::XmlElement& root)
{
    auto tree = ParameterTreeReader::read (root, valueTreeState);
    ParameterTreeReader::keepValuesOfMissingParameters (tree, valueTreeState);
    valueTreeState.replaceState (tree);
    markStateReloaded();

    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        snapshotLiveState (stateBlock[0]);
        stateBlock[1] = stateBlock[0];
    }

    isStateA = true;
    activeSlot = 0;
    presetPath[0] = presetPath[1] = "Factory/Default";

    captureBaseline (0);
    copyBaselineAToB();

    dirtyMask[0] = 0;
    dirtyMask[1] = 0;
    slotsInitialised = true;
    notifyPresetStateChanged();
}

void QuarnAudioProcessor::restoreCurrentState (const juce::XmlElement& root)
{
    const auto bypassOn = root.getIntAttribute ("globalBypassOn", 0) != 0;
    bool blockTaken[2] { false, false };

    for (int slot = 0; slot < 2; ++slot)
    {
        if (const auto* child = SafeXml::findChild (root, stateChildNames[slot]))
        {
            juce::MemoryBlock decoded;
            if (decodeBlockText (child->getAllSubText(), decoded, maxSlotBlockBytes))
            {
                const juce::SpinLock::ScopedLockType lock (slotLock);
                stateBlock[slot] = std::move (decoded);
                blockTaken[slot] = true;
            }
        }
    }

    const auto slotAActive = root.getBoolAttribute ("isStateA", true);
    const auto active = slotAActive ? 0 : 1;
    isStateA = slotAActive;
    uiShortcutsEnabled = root.getIntAttribute ("uiShortcutsEnabled", 1) != 0;
    activeSlot = active;

    // Without a usable block of its own in the chunk, the active slot keeps the live parameters
    // (not the instance's older block) and records them, and its mask says how they differ.
    const auto activeApplied = blockTaken[active] && applyStoredBlock (active);
    if (! activeApplied)
    {
        const juce::SpinLock::ScopedLockType lock (slotLock);
        snapshotLiveState (stateBlock[active]);
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto path = root.getStringAttribute (presetPathNames[slot], "Factory/Default");
        if (path.length() <= maxPresetPathLength)
            presetPath[slot] = path;

        dirtyMask[slot] = root.getIntAttribute (dirtyMaskNames[slot], 0) & usedMaskBits;
    }

    if (! readBaselineBlock (0, root, baselineChildNames[0]))
        captureBaseline (0);

    if (! readBaselineBlock (1, root, baselineChildNames[1]))
        copyBaselineAToB();

    if (! activeApplied || ! root.hasAttribute (dirtyMaskNames[active]))
        recomputeDirtyMask (active);

    slotsInitialised = true;

    if (auto* bypass = valueTreeState.getParameter (ParameterIds::bypassOn))
    {
        bypass->beginChangeGesture();
        bypass->setValueNotifyingHost (bypassOn ? 1.0f : 0.0f);
        bypass->endChangeGesture();
    }

    notifyPresetStateChanged();
}
