/*
 * Runs check 3 as four tests of saving and restoring state. Each parameter must survive a save and
 * restore, and a later restore must undo any single change. A restored state must save back byte
 * for byte, and a second instance given the first one's state must render the same second of
 * noise. The host-side bypass value must carry across instances. Discrete values must match
 * exactly and continuous ones within small tolerances, and each test loads its own instances and
 * stops early when one is null.
 */
#include "Checks.h"
#include "HostHelpers.h"

namespace Validation
{
namespace
{
    // Continuous values may pass through text and back inside a state; discrete ones must not move.
    constexpr float continuousTolerance = 1.0e-6f;

    // Every parameter gets a random legal value through the host; with keepAudioDeterministic the
    // listed ids and the host's bypass are then forced to 0, whatever value was drawn for them.
    void randomise (TestHost::Plugin& plugin, juce::Random& random, bool keepAudioDeterministic = false)
    {
        for (auto* p : plugin.instance().getParameters())
            p->setValueNotifyingHost (randomValueFor (*p, random));

        if (keepAudioDeterministic)
        {
            // Trafo's LFO wander is seeded from the clock, so two instances differ with it on;
            // both bypasses would hide the processing the comparison is about.
            for (const auto* id : {"trafo", "bypassOn"})
                if (auto* p = plugin.findParameter (id))
                    p->setValueNotifyingHost (0.0f);
            if (auto* bypass = plugin.instance().getBypassParameter())
                bypass->setValueNotifyingHost (0.0f);
        }
    }

    // Exact for discrete parameters; continuous ones may differ by up to 1e-6.
    bool sameValue (const juce::AudioProcessorParameter& p, float a, float b)
    {
        return isDiscrete (p) ? juce::exactlyEqual (a, b) : std::abs (a - b) <= continuousTolerance;
    }

    // A value set through the host may be snapped by the plug-in (to its interval, or to the
    // off value of a filter); a continuous one must come back showing the same text as what the
    // host sent, or within this of it.
    constexpr float snapTolerance = 0.01f;

    void eachParameterRestores (ValidationRun& run)
    {
        auto plugin = run.load (3);
        if (plugin == nullptr)
            return;

        randomise (*plugin, run.random);
        const auto& params = plugin->instance().getParameters();
        std::vector<float> sent;
        // The values as sent, before any save, in the order of params, to compare after the round
        // trip.
        for (auto* p : params)
            sent.push_back (p->getValue());

        // The host's values are what it sent; after a restore they are what the plug-in reports.
        const auto saved = plugin->getState();
        // Restoring right after saving turns the host's values into what the plug-in reports, and
        // those become the expected values for the rest of the test.
        plugin->setState (saved);

        std::vector<float> expected;
        for (int i = 0; i < params.size(); ++i)
        {
            auto* p = params[i];
            expected.push_back (p->getValue());
            const auto wanted = sent[(size_t)i];
            // A continuous value passes when it shows the same text as sent or lies within 0.01:
            // sent 0.500 and restored 0.505 passes, restored 0.52 fails unless both show the same
            // text.
            const auto snapped = p->getText (expected.back(), 64) == p->getText (wanted, 64) ||
                                 std::abs (expected.back() - wanted) <= snapTolerance;
            if (isDiscrete (*p) ? !juce::exactlyEqual (expected.back(), wanted) : !snapped)
                run.fail (idOf (*p) + " (\"" + p->getName (64) + "\") was saved as " + p->getText (wanted, 64) + " (" +
                          juce::String (wanted, 7) + ") and restored as " + p->getCurrentValueAsText() + " (" +
                          juce::String (expected.back(), 7) + ")");
        }

        for (auto* p : params)
        {
            run.progress ("state round trip: " + idOf (*p));
            const auto before = p->getValue();
            auto other = randomValueFor (*p, run.random);
            // Up to 20 redraws to find a value that differs from the current one; a parameter with
            // few steps may still end on the same value.
            for (int tries = 0; tries < 20 && sameValue (*p, other, before); ++tries)
                other = randomValueFor (*p, run.random);

            p->setValueNotifyingHost (other);
            // Restoring the same saved state must put every parameter, not only the changed one,
            // back at its expected value.
            plugin->setState (saved);

            for (int i = 0; i < params.size(); ++i)
                if (!sameValue (*params[i], params[i]->getValue(), expected[(size_t)i]))
                    run.fail ("restoring the state after changing " + idOf (*p) + " left " + idOf (*params[i]) +
                              " (\"" + params[i]->getName (64) + "\") at " + params[i]->getCurrentValueAsText() + " (" +
                              juce::String (params[i]->getValue(), 7) + ") instead of " +
                              params[i]->getText (expected[(size_t)i], 64) + " (" +
                              juce::String (expected[(size_t)i], 7) + ")");
        }
    }

    void restoredStateReadsBackIdentically (ValidationRun& run)
    {
        auto plugin = run.load (3);
        if (plugin == nullptr)
            return;

        for (int round = 0; round < 5; ++round)
        {
            run.progress ("state read back");
            randomise (*plugin, run.random);
            const auto state = plugin->getState();

            // Randomising again before the restore means setState has to overwrite the values
            // instead of finding them already in place.
            randomise (*plugin, run.random);
            plugin->setState (state);
            const auto readBack = plugin->getState();

            // On a mismatch, the first differing byte is searched only within the shorter length,
            // so a state that merely grew or shrank reports the end of the shorter one.
            if (readBack != state)
            {
                size_t firstDifference = 0;
                const auto common = std::min (state.getSize(), readBack.getSize());
                while (firstDifference < common && state[firstDifference] == readBack[firstDifference])
                    ++firstDifference;

                run.fail ("a state read back right after it was set differs: " + juce::String ((int)state.getSize()) +
                          " bytes set, " + juce::String ((int)readBack.getSize()) +
                          " read back, first difference at byte " + juce::String ((int)firstDifference) + " (round " +
                          juce::String (round) + ")");
                // Stops at the first round that differs.
                return;
            }
        }
    }

    juce::AudioBuffer<float> renderNoise (TestHost::Plugin& plugin, juce::int64 seed)
    {
        constexpr double rate = 48000.0;
        // One second of audio: 48000 samples per channel.
        juce::AudioBuffer<float> audio (2, (int)rate);
        juce::Random random (seed);
        // The same seed gives both instances identical input noise.
        fill (audio, audio.getNumSamples(), Signal::noise, rate, 0, random, fullScale);
        plugin.prepare (2, rate, 512);
        // Rendered in pieces of 512 samples, the block size just prepared.
        plugin.render (audio, 512);
        return audio;
    }

    // A few random settings: what one setting leaves unheard (a release with the clamp idle),
    // another brings out.
    void freshInstanceRendersTheSame (ValidationRun& run)
    {
        for (int round = 0; round < 3; ++round)
        {
            auto original = run.load (3);
            auto fresh = run.load (3);
            if (original == nullptr || fresh == nullptr)
                return;

            run.progress ("fresh instance from a saved state");
            // Keeps the random settings but forces the ids listed in randomise and the bypass to
            // 0, so both renders actually process the audio.
            randomise (*original, run.random, true);
            // Preparing after the restore leaves no reload fade, so the instances differ only by the state.
            fresh->setState (original->getState());

            const auto seed = run.random.nextInt64();
            const auto a = renderNoise (*original, seed);
            const auto b = renderNoise (*fresh, seed);

            // Tracks the largest absolute difference over both channels and the sample index where
            // it occurs, without the channel.
            float largest = 0.0f;
            int where = 0;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    if (const auto d = std::abs (a.getSample (c, i) - b.getSample (c, i)); d > largest)
                        largest = d, where = i;

            // A difference above 1e-6 fails and ends the test at that round.
            if (largest > continuousTolerance)
                return run.fail ("a fresh instance restored from a saved state renders different audio: difference " +
                                 juce::String (largest, 7) + " at sample " + juce::String (where) + " (round " +
                                 juce::String (round) + ")");
        }
    }

    void wrapperBypassPersists (ValidationRun& run)
    {
        // Saved as 1 first, then as 0, each time with a new pair of instances.
        for (const float value : {1.0f, 0.0f})
        {
            auto original = run.load (3);
            auto fresh = run.load (3);
            if (original == nullptr || fresh == nullptr)
                return;

            auto* bypass = original->instance().getBypassParameter();
            if (bypass == nullptr)
                return run.fail ("the host sees no bypass parameter");

            run.progress ("wrapper bypass");
            // The fresh instance starts at the opposite value, so the restore must change its
            // bypass for the comparison to pass.
            fresh->instance().getBypassParameter()->setValueNotifyingHost (1.0f - value);
            bypass->setValueNotifyingHost (value);
            fresh->setState (original->getState());

            // Exact comparison: the bypass must come back as exactly 0 or 1.
            if (!juce::exactlyEqual (fresh->instance().getBypassParameter()->getValue(), value))
                run.fail ("the host's bypass saved as " + juce::String (value) + " restores as " +
                          juce::String (fresh->instance().getBypassParameter()->getValue()));
        }
    }
} // namespace

// Runs the four tests in order inside one check; one returning early does not stop the rest.
void checkState (ValidationRun& run)
{
    run.beginCheck (3, "state: each parameter restores, a restored state reads back identically, fresh instances "
                       "agree, the bypass persists");
    eachParameterRestores (run);
    restoredStateReadsBackIdentically (run);
    freshInstanceRendersTheSame (run);
    wrapperBypassPersists (run);
    run.endCheck();
}
} // namespace Validation
