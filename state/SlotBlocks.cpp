// Slot blocks: the parameter tree without the bypass, stored as the framework's binary XML, and
// the one way a stored block reaches the live parameters. A block is read through
// ParameterTreeReader: only known parameters count, and one a block lacks keeps its live value.

#include "state/ComparisonSlots.h"

#include "state/ParameterTreeReader.h"
#include "state/SafeXml.h"
#include "state/StateNames.h"

namespace
{
// Made once, so each child's type and id are compared against a ready identifier.
const juce::Identifier liveTreeType{StateNames::liveTreeType};
const juce::Identifier paramType{StateNames::paramTag};
const juce::Identifier idProperty{StateNames::idAttribute};

// The block's XML when it holds a tree of the live type.
std::unique_ptr<juce::XmlElement> parseStateBlock (const juce::MemoryBlock& block)
{
    // An empty block stands for nothing stored; parseBinary would refuse it too, as it refuses any
    // block of eight bytes or fewer.
    if (block.isEmpty())
        return {};

    auto xml = SafeXml::parseBinary (block.getData(), block.getSize());
    // The tag is compared exactly, so a tree whose type differs even only in letter case is
    // refused.
    if (xml == nullptr || !SafeXml::hasTag (*xml, liveTreeType.toString()))
        return {};

    return xml;
}
} // namespace

bool ComparisonSlots::stateTreeToBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    auto xml = tree.createXml();
    if (xml == nullptr)
    {
        // Emptied so a failed conversion leaves none of the block's earlier bytes behind.
        block.reset();
        return false;
    }

    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return !block.isEmpty();
}

void ComparisonSlots::snapshotLiveState (juce::MemoryBlock& block)
{
    auto copy = parameters.copyState();
    // The bypass and the preset-name and state-A properties are stripped before storing, so a
    // snapshot never holds them.
    removeNonSlotEntries (copy);

    if (!stateTreeToBlock (copy, block))
        block.reset();
}

bool ComparisonSlots::isCompatibleStateBlock (const juce::MemoryBlock& block)
{
    return parseStateBlock (block) != nullptr;
}

void ComparisonSlots::removeNonSlotEntries (juce::ValueTree& tree)
{
    tree.removeProperty (StateNames::isStateAProperty, nullptr);
    tree.removeProperty (StateNames::presetNameProperty, nullptr);
    removeParamChildren (tree, ParameterIds::bypassOn);
}

void ComparisonSlots::removeParamChildren (juce::ValueTree& tree, const juce::String& id)
{
    // Walks backwards so a removal never shifts a child still to be visited; every matching child
    // goes, not just the first.
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

bool ComparisonSlots::carryOverParam (const juce::ValueTree& liveCopy, juce::ValueTree& loaded, const juce::String& id)
{
    // Any copy in the loaded tree goes first, so the live one is the only one left; when the live
    // tree has none, loaded ends up without it and false is returned.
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

bool ComparisonSlots::loadBlockIntoSlot (int slot, const juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (stateOperationLock);
    // Clamped to the two slots: 5 becomes 1, -3 becomes 0.
    slot = juce::jlimit (0, 1, slot);

    const auto xml = parseStateBlock (block);
    if (xml == nullptr)
        return false;

    // Read and cleaned before it is stored, so the stored block holds only known parameters and no
    // bypass.
    auto tree = ParameterTreeReader::read (*xml, parameters);
    removeNonSlotEntries (tree);
    juce::MemoryBlock cleaned;
    if (!stateTreeToBlock (tree, cleaned))
        return false;

    {
        // The spin lock covers only the copy into the slot; parsing and cleaning happen before it
        // is taken.
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        stateBlock[slot] = cleaned;
    }

    // Only the active slot's block reaches the live parameters; another slot is just stored, and
    // that counts as success.
    return slot == activeSlot.load() ? applyStateBlock (cleaned) : true;
}

bool ComparisonSlots::applyStateBlock (const juce::MemoryBlock& block)
{
    const auto xml = parseStateBlock (block);
    if (xml == nullptr)
        return false;

    auto loaded = ParameterTreeReader::read (*xml, parameters);
    suppressChangeTracking();

    const auto liveCopy = parameters.copyState();
    removeNonSlotEntries (loaded);
    // The live bypass is carried into the loaded tree, so applying a slot leaves the bypass as it
    // was.
    carryOverParam (liveCopy, loaded, ParameterIds::bypassOn);
    ParameterTreeReader::keepValuesOfMissingParameters (loaded, parameters);

    parameters.replaceState (loaded);
    markStateReloaded();
    return true;
}
