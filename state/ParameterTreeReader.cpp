/*
 * Rebuilds an outside parameter tree from scratch, one PARAM child per known id holding only id
 * and value. Each value comes from checkedValue: the number the text starts with, clamped to the
 * range, or else the live value. keepValuesOfMissingParameters then adds the live value for every
 * ranged parameter the source left out, so a later replaceState changes only what the source
 * named.
 */
#include "state/ParameterTreeReader.h"

#include "parameters/NumberText.h"
#include "state/SafeXml.h"

#include <cmath>

namespace ParameterTreeReader
{
namespace
{
    // These names are shared by paramChild and by the getChildWithProperty lookup in
    // keepValuesOfMissingParameters, so both must keep using the same identifiers.
    const juce::Identifier paramType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    juce::ValueTree paramChild (const juce::String& parameterId, const juce::var& value)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, parameterId, nullptr);
        child.setProperty (valueProperty, value, nullptr);
        return child;
    }

    // The number the text starts with, limited to the parameter's range, as a number: the text
    // itself is never kept, so whatever followed the number is not saved again.
    juce::var checkedValue (const juce::XmlElement& param, const juce::RangedAudioParameter& parameter,
                            juce::AudioProcessorValueTreeState& parameters)
    {
        // A missing attribute and text with no leading number both end up as the live value. For
        // example, value="0.7dB" on a 0..1 range keeps 0.7, and value="5" gives 1.0.
        const auto value = param.hasAttribute ("value") ? NumberText::leadingNumber (param.getStringAttribute ("value"))
                                                        : std::nullopt;
        if (!value.has_value())
            return liveValueOf (parameters, parameter.paramID);

        const auto& range = parameter.getNormalisableRange();
        return juce::jlimit ((double)range.start, (double)range.end, *value);
    }
} // namespace

double liveValueOf (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    const auto* parameter = parameters.getParameter (parameterId);
    const auto* raw = parameters.getRawParameterValue (parameterId);
    // An unknown id, or one without a raw value, reads as 0.0.
    if (parameter == nullptr || raw == nullptr)
        return 0.0;

    const auto value = raw->load();
    // A NaN or infinite value left by a host becomes the default, converted from its normalised
    // 0..1 form back to the real range.
    return std::isfinite (value) ? (double)value : (double)parameter->convertFrom0to1 (parameter->getDefaultValue());
}

juce::ValueTree read (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameters)
{
    const auto type = parameters.state.getType();
    if (!SafeXml::hasTag (xml, type.toString()))
        return {};

    juce::ValueTree tree (type);
    // Only the first PARAM of each id counts, and later duplicates are skipped. Ids not among the
    // live parameters are dropped here as well.
    juce::StringArray taken;

    for (auto* param : xml.getChildIterator())
    {
        if (!SafeXml::hasTag (*param, paramType.toString()))
            continue;

        const auto id = param->getStringAttribute ("id");
        const auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr || taken.contains (id))
            continue;

        taken.add (id);
        tree.appendChild (paramChild (id, checkedValue (*param, *parameter, parameters)), nullptr);
    }

    return tree;
}

void keepValuesOfMissingParameters (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* processorParameter : parameters.processor.getParameters())
    {
        // Parameters that are not ranged have no paramID or range, so they are left alone.
        const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);

        // Only direct children are checked, which is where read puts every PARAM.
        if (parameter == nullptr || tree.getChildWithProperty (idProperty, parameter->paramID).isValid())
            continue;

        tree.appendChild (paramChild (parameter->paramID, liveValueOf (parameters, parameter->paramID)), nullptr);
    }
}
} // namespace ParameterTreeReader
