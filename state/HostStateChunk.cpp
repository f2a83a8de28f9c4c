/*
 * Writes the two comparison slots into the host's state chunk and reads them back, reaching into
 * the slots' private state as a friend. save takes stateOperationLock, refreshes the active slot's
 * block from the live parameters under slotLock, and writes both blocks, preset names, dirty masks
 * and baselines as attributes and base64 children of one XML element in binary form. restore
 * parses the chunk through SafeXml and accepts either that element or a chunk holding only the
 * parameter tree. Every exception is caught, so none reaches the host.
 */
#include "state/HostStateChunk.h"

#include "parameters/ParameterIds.h"
#include "parameters/NumberText.h"
#include "state/ParameterTreeReader.h"
#include "state/SafeXml.h"
#include "state/StateNames.h"
#include "state/Utf8Text.h"

namespace
{
constexpr size_t numTracked = trackedParameterIds.size();
// A baseline is written as numTracked floats of sizeof (float) bytes each, so a decoded block of
// any other size cannot be one.
constexpr size_t baselineBlockBytes = numTracked * sizeof (float);

// Far above any real slot block, and small enough that a chunk holding two of them can be
// read back.
constexpr size_t maxSlotBlockBytes = 256 * 1024;

// Far above any preset name; a longer one is ignored, so that a saved chunk stays within the
// reader's size cap.
constexpr int maxPresetPathLength = 1024;

// One bit per tracked parameter, which needs numTracked below the bit width of int; were there 5
// tracked parameters this would be 31, and a stored 127 would restore as 31.
constexpr int usedMaskBits = (1 << numTracked) - 1;

using StateNames::baselineChildNames;
using StateNames::stateChildNames;
const auto& presetPathNames = StateNames::presetPathAttributes;
const auto& dirtyMaskNames = StateNames::dirtyMaskAttributes;

// MemoryBlock::fromBase64Encoding allocates whatever byte count the text announces ("-1."
// throws, "1500000000." takes 1.5 GB), so the count is checked first.
bool decodeBlockText (const juce::String& text, juce::MemoryBlock& block, size_t maxBytes)
{
    const auto dot = text.indexOfChar ('.');
    if (dot < 0)
        return false;

    const auto count = text.substring (0, dot).trim();
    // The count must be plain digits, at most ten of them so getLargeIntValue cannot overflow, and
    // no more than maxBytes; for example "300000." against a limit of 262144 is refused before
    // anything is allocated.
    if (count.isEmpty() || count.length() > 10 || !count.containsOnly ("0123456789") ||
        (juce::uint64)count.getLargeIntValue() > maxBytes)
        return false;

    return block.fromBase64Encoding (text);
}

int integerAttribute (const juce::XmlElement& element, const char* name, int valueWhenMissing)
{
    // valueWhenMissing is used only when the attribute is absent; an attribute that is present is
    // always parsed by leadingInteger.
    return element.hasAttribute (name) ? NumberText::leadingInteger (element.getStringAttribute (name))
                                       : valueWhenMissing;
}
} // namespace

HostStateChunk::HostStateChunk (juce::AudioProcessorValueTreeState& parameterTree, ComparisonSlots& slotsToSave)
    : parameters (parameterTree)
    , slots (slotsToSave)
    , bypassOnRaw (parameters.getRawParameterValue (ParameterIds::bypassOn))
{
    jassert (bypassOnRaw != nullptr);
}

juce::String HostStateChunk::encodeBaselineBlock (int slot) const
{
    // Out-of-range slots are clamped, so slot 5 encodes slot B.
    slot = juce::jlimit (0, 1, slot);

    juce::MemoryOutputStream out (baselineBlockBytes);
    // Values are written in dirty-mask bit order, the same order readBaselineBlock reads them back
    // in.
    for (const auto& value : slots.baseline[slot])
        out.writeFloat (value.load());

    return out.getMemoryBlock().toBase64Encoding();
}

bool HostStateChunk::readBaselineBlock (int slot, const juce::XmlElement& root, const juce::String& childName)
{
    slot = juce::jlimit (0, 1, slot);

    const auto* child = SafeXml::findChild (root, childName);
    juce::MemoryBlock block;
    // The exact size check refuses a block written for a different count of tracked parameters,
    // and the caller then falls back.
    if (child == nullptr || !decodeBlockText (child->getAllSubText(), block, baselineBlockBytes) ||
        block.getSize() != baselineBlockBytes)
        return false;

    juce::MemoryInputStream in (block, false);
    // Every value is read and checked before any is stored, so one NaN or infinity leaves the
    // slot's baseline and hasBaseline exactly as they were.
    float values[numTracked];
    for (auto& value : values)
    {
        value = in.readFloat();
        if (!std::isfinite (value))
            return false;
    }

    for (size_t i = 0; i < numTracked; ++i)
        slots.baseline[slot][i] = values[i];

    // hasBaseline is set only after every value is in place.
    slots.hasBaseline[slot] = true;
    return true;
}

void HostStateChunk::save (juce::MemoryBlock& destData)
{
    // An exception must not reach the host; allocation failure is the only one possible here.
    try
    {
        // stateOperationLock keeps slot operations from changing blocks, names or masks while they
        // are being written.
        const juce::ScopedLock sl (slots.stateOperationLock);

        juce::XmlElement root (StateNames::hostChunkTag);
        root.setAttribute (StateNames::isStateAAttribute, slots.stateA.load() ? 1 : 0);
        root.setAttribute (StateNames::uiShortcutsEnabledAttribute, uiShortcutsEnabled.load() ? 1 : 0);
        // The bypass is saved on its own because slot blocks leave it out.
        root.setAttribute (StateNames::globalBypassOnAttribute, bypassOnRaw->load() > 0.5f ? 1 : 0);

        juce::MemoryBlock blocks[2];
        {
            const juce::SpinLock::ScopedLockType lock (slots.slotLock);
            // The active slot's stored block may lag behind the live parameters, so it is
            // refreshed first; the copies are taken under the spin lock and encoded after it is
            // released, which keeps that lock short.
            slots.snapshotLiveState (slots.stateBlock[juce::jlimit (0, 1, slots.activeSlot.load())]);
            blocks[0] = slots.stateBlock[0];
            blocks[1] = slots.stateBlock[1];
        }

        for (int slot = 0; slot < 2; ++slot)
            root.createNewChildElement (stateChildNames[slot])->addTextElement (blocks[slot].toBase64Encoding());

        // A file name need not be UTF-8 (Linux allows any bytes), and a chunk holding such a name
        // would be refused whole: that name alone is left out.
        for (int slot = 0; slot < 2; ++slot)
            if (const auto& path = slots.presetPath[slot];
                Utf8Text::isValid (path.toRawUTF8(), path.getNumBytesAsUTF8()))
                root.setAttribute (presetPathNames[slot], path);

        for (int slot = 0; slot < 2; ++slot)
            root.setAttribute (dirtyMaskNames[slot], slots.dirtyMask[slot].load());

        for (int slot = 0; slot < 2; ++slot)
            root.createNewChildElement (baselineChildNames[slot])->addTextElement (encodeBaselineBlock (slot));

        root.setAttribute (StateNames::pluginVersionAttribute, JucePlugin_VersionString);
        juce::AudioProcessor::copyXmlToBinary (root, destData);
    }
    catch (...)
    {
        // A failed save gives the host an empty chunk rather than a partial one.
        destData.reset();
    }
}

void HostStateChunk::restore (const void* data, int sizeInBytes)
{
    try
    {
        // A negative size is treated as zero, and data that cannot be parsed changes nothing.
        const auto xml = SafeXml::parseBinary (data, (size_t)juce::jmax (0, sizeInBytes));
        if (xml == nullptr)
            return;

        const juce::ScopedLock sl (slots.stateOperationLock);

        // A chunk with neither tag is ignored.
        if (SafeXml::hasTag (*xml, StateNames::hostChunkTag))
            restoreCurrentState (*xml);
        else if (SafeXml::hasTag (*xml, StateNames::liveTreeType))
            restoreLegacyState (*xml);
    }
    catch (...)
    {
    }
}

void HostStateChunk::restoreLegacyState (const juce::XmlElement& root)
{
    auto tree = ParameterTreeReader::read (root, parameters);
    ParameterTreeReader::keepValuesOfMissingParameters (tree, parameters);
    parameters.replaceState (tree);
    // Tells the owner the live parameters were replaced, right after replaceState.
    slots.markStateReloaded();

    {
        const juce::SpinLock::ScopedLockType lock (slots.slotLock);
        slots.snapshotLiveState (slots.stateBlock[0]);
        // Both slots become copies of the restored parameters, with A active, both named after the
        // default preset, the same baseline and no dirty bits.
        slots.stateBlock[1] = slots.stateBlock[0];
    }

    slots.stateA = true;
    slots.activeSlot = 0;
    slots.presetPath[0] = slots.presetPath[1] = StateNames::defaultPresetName;

    slots.captureBaseline (0);
    slots.copyBaselineAToB();

    slots.dirtyMask[0] = 0;
    slots.dirtyMask[1] = 0;
    slots.slotsInitialised = true;
    slots.notifyStateChanged();
}

void HostStateChunk::restoreCurrentState (const juce::XmlElement& root)
{
    // The bypass is read first but applied last, once the slots are settled, inside a gesture so
    // the host records it.
    const auto bypassOn = integerAttribute (root, StateNames::globalBypassOnAttribute, 0) != 0;
    bool blockTaken[2]{false, false};

    for (int slot = 0; slot < 2; ++slot)
    {
        if (const auto* child = SafeXml::findChild (root, stateChildNames[slot]))
        {
            juce::MemoryBlock decoded;
            // Only text that decodes within maxSlotBlockBytes replaces a stored block; a slot
            // missing from the chunk keeps this instance's own block.
            if (decodeBlockText (child->getAllSubText(), decoded, maxSlotBlockBytes))
            {
                const juce::SpinLock::ScopedLockType lock (slots.slotLock);
                slots.stateBlock[slot] = std::move (decoded);
                blockTaken[slot] = true;
            }
        }
    }

    // Without the attribute, slot A is active, and UI shortcuts default to enabled below.
    const auto slotAActive = root.getBoolAttribute (StateNames::isStateAAttribute, true);
    const auto active = slotAActive ? 0 : 1;
    slots.stateA = slotAActive;
    uiShortcutsEnabled = integerAttribute (root, StateNames::uiShortcutsEnabledAttribute, 1) != 0;
    slots.activeSlot = active;

    // Without a usable block of its own in the chunk, the active slot keeps the live parameters
    // (not the instance's older block) and records them, and its mask says how they differ.
    const auto activeApplied = blockTaken[active] && slots.applyStoredBlock (active);
    if (!activeApplied)
    {
        const juce::SpinLock::ScopedLockType lock (slots.slotLock);
        slots.snapshotLiveState (slots.stateBlock[active]);
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto path = root.getStringAttribute (presetPathNames[slot], StateNames::defaultPresetName);
        // A missing name gives the default preset name; one longer than maxPresetPathLength leaves
        // the slot's current name.
        if (path.length() <= maxPresetPathLength)
            slots.presetPath[slot] = path;

        // Bits beyond the tracked parameters are dropped.
        slots.dirtyMask[slot] = integerAttribute (root, dirtyMaskNames[slot], 0) & usedMaskBits;
    }

    if (!readBaselineBlock (0, root, baselineChildNames[0]))
        slots.captureBaseline (0);

    if (!readBaselineBlock (1, root, baselineChildNames[1]))
        slots.copyBaselineAToB();

    // The mask is recomputed when the live values did not come from the chunk or the chunk has no
    // mask for the active slot; otherwise the saved mask stands.
    if (!activeApplied || !root.hasAttribute (dirtyMaskNames[active]))
        slots.recomputeDirtyMask (active);

    slots.slotsInitialised = true;

    if (auto* bypass = parameters.getParameter (ParameterIds::bypassOn))
    {
        bypass->beginChangeGesture();
        bypass->setValueNotifyingHost (bypassOn ? 1.0f : 0.0f);
        bypass->endChangeGesture();
    }

    // The editor is told once, after the slots and the bypass are both in place.
    slots.notifyStateChanged();
}
