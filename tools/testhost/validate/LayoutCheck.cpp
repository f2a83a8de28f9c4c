/*
 * Runs check 7 on one instance. Each of the nine disabled, mono and stereo pairings is tried on
 * the first input and output bus. Every pairing that prepare accepts processes ten noise blocks
 * and has its name recorded. Finally the default layout is prepared again; the plug-in must report
 * exactly that layout and then process ten blocks through a BlockRunner sized to its main input
 * channels.
 */
#include "Checks.h"
#include "HostHelpers.h"

namespace Validation
{
void checkBusLayouts (ValidationRun& run)
{
    run.beginCheck (
        7, "bus layouts: every disabled, mono and stereo combination; the accepted ones process; the default restores");

    auto plugin = run.load (7);
    if (plugin == nullptr)
        return run.endCheck();

    constexpr double rate = 48000.0;
    constexpr int block = 512;
    // Saved before any change; every trial starts from it, so buses other than the first keep
    // their default sets.
    const auto defaultLayout = plugin->instance().getBusesLayout();
    const juce::AudioChannelSet sets[]{juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(),
                                       juce::AudioChannelSet::stereo()};
    juce::StringArray accepted;

    // A layout counts as accepted when the host can apply it: JUCE's pre-check asks only about
    // channel arrangements, while the plug-in may still refuse to switch a bus off.
    for (const auto& in : sets)
    {
        for (const auto& out : sets)
        {
            const auto name = (in.isDisabled() ? juce::String ("disabled") : in.getDescription()) + " -> " +
                              (out.isDisabled() ? juce::String ("disabled") : out.getDescription());
            run.progress ("bus layout " + name);

            auto layout = defaultLayout;
            layout.inputBuses.getReference (0) = in;
            layout.outputBuses.getReference (0) = out;
            // A layout that prepare refuses is skipped and not listed as accepted.
            if (!plugin->prepare (layout, rate, block))
                continue;

            // The buffer covers the wider side: mono in with stereo out gives two channels, and
            // disabled both ways gives a zero-channel view over a one-channel buffer.
            const auto channels = std::max (in.size(), out.size());
            juce::AudioBuffer<float> buffer (std::max (1, channels), block);
            juce::Random random (run.random.nextInt64());
            for (int b = 0; b < 10; ++b)
            {
                // Position 0 for every block, so each block is new noise at level 0.5.
                fill (buffer, block, Signal::noise, rate, 0, random, 0.5f);
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, block);
                plugin->process (view);
                // Only the output bus's channel count is checked, which is zero when that bus is
                // disabled.
                if (const auto bad = findBadSample (view, out.size(), block))
                {
                    run.fail (*bad + " with " + name);
                    break;
                }
            }
            accepted.add (name);
        }
    }

    run.note ("accepted: " + (accepted.isEmpty() ? juce::String ("none") : accepted.joinIntoString (", ")));
    if (accepted.isEmpty())
        run.fail ("no layout is accepted");

    // Either a failed prepare or a reported layout that differs from the saved one counts as the
    // default not coming back.
    if (!plugin->prepare (defaultLayout, rate, block) || plugin->instance().getBusesLayout() != defaultLayout)
        run.fail ("the default layout does not come back");
    else
    {
        BlockRunner runner (run, *plugin, defaultLayout.getMainInputChannels(), rate, block);
        runner.run (Signal::noise, block, 10, 0.5f, 0.0f, "default layout restored");
    }

    run.endCheck();
}
} // namespace Validation
