// Slot blocks: the parameter tree without the bypass, stored as the framework's binary XML, and
// the one way a stored block reaches the live parameters.

#include "engine/ParameterIds.h"
#include "engine/QuarnAudioProcessor.h"
#include "state/SafeXml.h"

namespace
{
    const juce::Identifier liveTreeType { "QuarnParams" };
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    juce::ValueTree parseStateBlock (const juce::MemoryBlock& block)
    {
        if (block.isEmpty())
            return {};

        if (auto xml = SafeXml::parseBinary (block.getData(), block.getSize()))
        {
            auto tree = juce::ValueTree::fromXml (*xml);
            if (tree.isValid() && tree.hasType (liveTreeType))
                return tree;
        }

        return {};
    }
}

bool QuarnAudioProcessor::stateTreeToBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    auto xml = tree.createXml();
    if (xml == nullptr)
    {
        block.reset();
        return false;
    }

    copyXmlToBinary (*xml, block);
    return ! block.isEmpty();
}

void QuarnAudioProcessor::snapshotLiveState (juce::MemoryBlock& block)
{
    auto copy = valueTreeState.copyState();
    removeNonSlotEntries (copy);

    if (! stateTreeToBlock (copy, block))
        block.reset();
}

bool QuarnAudioProcessor::isCompatibleStateBlock (const juce::MemoryBlock& block)
{
    return parseStateBlock (block).isValid();
}

void QuarnAudioProcessor::removeNonSlotEntries (juce::ValueTree& tree)
{
    tree.removeProperty ("isStateA", nullptr);
    tree.removeProperty ("presetName", nullptr);
    removeParamChildren (tree, ParameterIds::bypassOn);
}

void QuarnAudioProcessor::removeParamChildren (juce::ValueTree& tree, const juce::String& id)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

bool QuarnAudioProcessor::carryOverParam (const juce::ValueTree& liveCopy, juce::ValueTree& loaded, const juce::String& id)
{
    removeParamChildren (loaded, id);

    for (const auto& child : liveCopy)
    {
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
        {
            loaded.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

// A value that is not a finite number would reach the parameter as it is, and a parameter
// without a PARAM falls back to its default: such a parameter keeps its live value instead.
void QuarnAudioProcessor::replaceNonFiniteParams (juce::ValueTree& loaded, const juce::ValueTree& liveCopy)
{
    juce::StringArray ids;
    for (const auto& child : loaded)
        if (child.hasType (paramType) && child.hasProperty (valueProperty)
            && ! std::isfinite ((float) child.getProperty (valueProperty)))
            ids.addIfNotAlreadyThere (child.getProperty (idProperty).toString());

    for (const auto& id : ids)
        carryOverParam (liveCopy, loaded, id);
}

bool QuarnAudioProcessor::loadBlockIntoSlot (int slot, const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = juce::jlimit (0, 1, slot);

    auto tree = parseStateBlock (block);
    if (! tree.isValid())
        return false;

    removeNonSlotEntries (tree);
    juce::MemoryBlock cleaned;
    if (! stateTreeToBlock (tree, cleaned))
        return false;

    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        stateBlock[slot] = cleaned;
    }

    return slot == activeSlot.load() ? applyStateBlock (cleaned) : true;
}

bool QuarnAudioProcessor::applyStateBlock (const juce::MemoryBlock& block)
{
    auto loaded = parseStateBlock (block);
    if (! loaded.isValid())
        return false;

    suppressChangeTracking();

    const auto liveCopy = valueTreeState.copyState();
    removeNonSlotEntries (loaded);
    replaceNonFiniteParams (loaded, liveCopy);
    carryOverParam (liveCopy, loaded, ParameterIds::bypassOn);

    valueTreeState.replaceState (loaded);
    markStateReloaded();
    return true;
}
