// Slot blocks: the parameter tree without the bypass, stored as the framework's binary XML, and
// the one way a stored block reaches the live parameters.

#include "state/ComparisonSlots.h"

#include "state/SafeXml.h"
#include "state/StateNames.h"

namespace
{
const juce::Identifier liveTreeType{StateNames::liveTreeType};
const juce::Identifier paramType{StateNames::paramTag};
const juce::Identifier idProperty{StateNames::idAttribute};
const juce::Identifier valueProperty{StateNames::valueAttribute};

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
} // namespace

bool ComparisonSlots::stateTreeToBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    auto xml = tree.createXml();
    if (xml == nullptr)
    {
        block.reset();
        return false;
    }

    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return !block.isEmpty();
}

void ComparisonSlots::snapshotLiveState (juce::MemoryBlock& block)
{
    auto copy = parameters.copyState();
    removeNonSlotEntries (copy);

    if (!stateTreeToBlock (copy, block))
        block.reset();
}

bool ComparisonSlots::isCompatibleStateBlock (const juce::MemoryBlock& block)
{
    return parseStateBlock (block).isValid();
}

void ComparisonSlots::removeNonSlotEntries (juce::ValueTree& tree)
{
    tree.removeProperty (StateNames::isStateAProperty, nullptr);
    tree.removeProperty (StateNames::presetNameProperty, nullptr);
    removeParamChildren (tree, ParameterIds::bypassOn);
}

void ComparisonSlots::removeParamChildren (juce::ValueTree& tree, const juce::String& id)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

bool ComparisonSlots::carryOverParam (const juce::ValueTree& liveCopy, juce::ValueTree& loaded, const juce::String& id)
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
void ComparisonSlots::replaceNonFiniteParams (juce::ValueTree& loaded, const juce::ValueTree& liveCopy)
{
    juce::StringArray ids;
    for (const auto& child : loaded)
        if (child.hasType (paramType) && child.hasProperty (valueProperty) &&
            !std::isfinite ((float)child.getProperty (valueProperty)))
            ids.addIfNotAlreadyThere (child.getProperty (idProperty).toString());

    for (const auto& id : ids)
        carryOverParam (liveCopy, loaded, id);
}

bool ComparisonSlots::loadBlockIntoSlot (int slot, const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = juce::jlimit (0, 1, slot);

    auto tree = parseStateBlock (block);
    if (!tree.isValid())
        return false;

    removeNonSlotEntries (tree);
    juce::MemoryBlock cleaned;
    if (!stateTreeToBlock (tree, cleaned))
        return false;

    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        stateBlock[slot] = cleaned;
    }

    return slot == activeSlot.load() ? applyStateBlock (cleaned) : true;
}

bool ComparisonSlots::applyStateBlock (const juce::MemoryBlock& block)
{
    auto loaded = parseStateBlock (block);
    if (!loaded.isValid())
        return false;

    suppressChangeTracking();

    const auto liveCopy = parameters.copyState();
    removeNonSlotEntries (loaded);
    replaceNonFiniteParams (loaded, liveCopy);
    carryOverParam (liveCopy, loaded, ParameterIds::bypassOn);

    parameters.replaceState (loaded);
    markStateReloaded();
    return true;
}
