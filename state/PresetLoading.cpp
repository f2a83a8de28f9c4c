// Loading a preset file into the live parameters. Files come from disk and may be damaged or
// hostile, so nothing reaches a parameter unless the whole file parses as a parameter tree, and
// no value reaches one that is not a finite number inside its range. Only the parameters are
// kept (ParameterTreeReader): root properties, unknown ids and other elements are dropped.

#include "state/PresetStore.h"

#include "parameters/ParameterIds.h"
#include "state/ParameterTreeReader.h"
#include "state/SafeXml.h"

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
} // namespace

bool PresetStore::loadPresetFile (const juce::String& absolutePath)
{
    lastLoadFoundNothing = false;
    if (absolutePath.isEmpty() || !juce::File::isAbsolutePath (absolutePath))
        return false;

    // Whatever the path names when it is opened (a pipe, a device, a folder) is refused then
    // without blocking: a check beforehand could be overtaken.
    bool missing = false;
    const auto xml = SafeXml::parseFile (juce::File (absolutePath), &missing);
    lastLoadFoundNothing = missing;
    if (xml == nullptr)
        return false;

    // A tree of another type would replace the live tree's type and later lose slot data.
    auto tree = ParameterTreeReader::read (*xml, owner);
    if (!tree.isValid())
        return false;

    ensureParamChild (tree, ParameterIds::inputHpf);
    ensureParamChild (tree, ParameterIds::inputLpf);
    ParameterTreeReader::keepValuesOfMissingParameters (tree, owner);

    owner.replaceState (tree);
    return true;
}

bool PresetStore::hasParamChild (const juce::ValueTree& tree, const juce::String& parameterId)
{
    for (const auto& child : tree)
    {
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == parameterId)
            return true;

        if (hasParamChild (child, parameterId))
            return true;
    }

    return false;
}

void PresetStore::ensureParamChild (juce::ValueTree& tree, const juce::String& parameterId) const
{
    if (hasParamChild (tree, parameterId))
        return;

    if (const auto* parameter = owner.getParameter (parameterId))
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, parameterId, nullptr);
        child.setProperty (valueProperty, (double)parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        tree.appendChild (child, nullptr);
    }
}
