#include "Checks.h"
#include "HostHelpers.h"

#include <set>

namespace Validation
{
namespace
{
    constexpr int valuesPerParameter = 5;
    constexpr float settleTolerance = 1.0e-6f;

    // A text shown with more digits than a float holds may change in its last digits when read
    // back; the value it gives must then still land this close to the value shown.
    constexpr float displayTolerance = 0.01f;

    // value -> text -> value must settle at once: the value a text gives reads back as itself
    // through its own text and shows that text again (or lands next to the value shown); a
    // discrete value comes back exactly. One text may stand for a range (an "OFF" zone).
    void checkTextRoundTrip (ValidationRun& run, juce::AudioProcessorParameter& p)
    {
        for (int i = 0; i < valuesPerParameter; ++i)
        {
            const auto value = randomValueFor (p, run.random);
            const auto text = p.getText (value, 1024);
            const auto parsed = p.getValueForText (text);
            const auto textAgain = p.getText (parsed, 1024);
            const auto parsedAgain = p.getValueForText (textAgain);

            const auto stable = text.isNotEmpty() && parsed >= 0.0f && parsed <= 1.0f &&
                                std::abs (parsedAgain - parsed) <= settleTolerance &&
                                (textAgain == text || std::abs (parsed - value) <= displayTolerance) &&
                                (!isDiscrete (p) || (textAgain == text && juce::exactlyEqual (parsed, value)));
            if (!stable)
            {
                run.fail (idOf (p) + ": " + juce::String (value, 7) + " shows \"" + text + "\", which reads as " +
                          juce::String (parsed, 7) + ", shown as \"" + textAgain + "\", read as " +
                          juce::String (parsedAgain, 7));
                return;
            }
        }
    }
} // namespace

void checkParameterMetadata (ValidationRun& run)
{
    run.beginCheck (4, "parameter metadata: ids, names, defaults, one bypass, stable value texts");

    auto plugin = run.load (4);
    if (plugin == nullptr)
        return run.endCheck();

    const auto& params = plugin->instance().getParameters();
    if (params.isEmpty())
        run.fail ("the plug-in exposes no parameters");

    std::set<juce::String> ids;
    int bypassCount = 0;
    for (auto* p : params)
    {
        run.progress ("parameter metadata: " + idOf (*p));
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        const auto vstId = hosted != nullptr ? hosted->getParameterID() : juce::String();

        if (vstId.isEmpty() || !ids.insert (vstId).second)
            run.fail ("parameter " + juce::String (p->getParameterIndex()) + " has an empty or repeated id \"" + vstId +
                      "\"");
        if (p->getName (1024).trim().isEmpty())
            run.fail (idOf (*p) + " has no name");
        if (!(p->getDefaultValue() >= 0.0f && p->getDefaultValue() <= 1.0f))
            run.fail (idOf (*p) + " has the default " + juce::String (p->getDefaultValue()) + " outside 0..1");
        if (p == plugin->instance().getBypassParameter())
            ++bypassCount;

        checkTextRoundTrip (run, *p);
    }

    if (bypassCount != 1)
        run.fail (juce::String (bypassCount) + " parameters are flagged as the bypass, not one");
    else
        run.note (juce::String (params.size()) + " parameters; the bypass is \"" +
                  plugin->instance().getBypassParameter()->getName (64) + "\" (" +
                  idOf (*plugin->instance().getBypassParameter()) + ")");

    run.endCheck();
}
} // namespace Validation
