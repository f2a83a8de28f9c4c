// Loading a preset file into the live parameters. Files come from disk and may be damaged or
// hostile, so nothing reaches a parameter unless the whole file parses as a parameter tree, and
// no value reaches one that is not a finite number inside its range.

#include "state/PresetStore.h"

#include "parameters/ParameterIds.h"
#include "state/SafeXml.h"

#include <cmath>

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
const juce::Identifier isStateAProperty ("isStateA");

float currentValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

bool PresetStore::loadPresetFile (const juce::String& absolutePath)
{
    if (absolutePath.isEmpty() || !juce::File::isAbsolutePath (absolutePath))
        return false;

    const juce::File file (absolutePath);

    // Pipes and devices report no size, like empty files: refused before opening, so none can
    // block the caller.
    if (!file.existsAsFile() || file.getSize() <= 0)
        return false;

    const auto xml = SafeXml::parseFile (file);

    // A tree of another type would replace the live tree's type and later lose slot data.
    if (xml == nullptr || xml->getTagName() != owner.state.getType().toString())
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (!tree.isValid())
        return false;

    tree.removeProperty (isStateAProperty, nullptr);
    ensureParamChild (tree, ParameterIds::inputHpf);
    ensureParamChild (tree, ParameterIds::inputLpf);
    sanitiseParameterValues (tree);
    keepValuesOfMissingParameters (tree);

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

// The framework connects every child directly under the root whose id names a parameter, whatever
// its type, and sets the parameter to the child's value converted as a float.
void PresetStore::sanitiseParameterValues (juce::ValueTree& tree) const
{
    for (auto child : tree)
    {
        const auto* parameter = owner.getParameter (child.getProperty (idProperty).toString());

        if (parameter == nullptr)
            continue;

        if (!child.hasProperty (valueProperty))
        {
            child.setProperty (valueProperty, (double)currentValueOf (*parameter), nullptr);
            continue;
        }

        const auto value = static_cast<float> (child.getProperty (valueProperty));

        if (!std::isfinite (value))
        {
            child.setProperty (valueProperty, (double)currentValueOf (*parameter), nullptr);
            continue;
        }

        const auto& range = parameter->getNormalisableRange();
        const auto clamped = juce::jlimit (range.start, range.end, value);

        if (!juce::exactlyEqual (clamped, value))
            child.setProperty (valueProperty, (double)clamped, nullptr);
    }
}

// The framework would reset a parameter without a child of its own to its default; a preset
// that does not mention a parameter leaves it as it is.
void PresetStore::keepValuesOfMissingParameters (juce::ValueTree& tree) const
{
    for (auto* processorParameter : owner.processor.getParameters())
    {
        const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);

        if (parameter == nullptr || tree.getChildWithProperty (idProperty, parameter->paramID).isValid())
            continue;

        juce::ValueTree child (paramType);
        child.setProperty (idProperty, parameter->paramID, nullptr);
        child.setProperty (valueProperty, (double)currentValueOf (*parameter), nullptr);
        tree.appendChild (child, nullptr);
    }
}
