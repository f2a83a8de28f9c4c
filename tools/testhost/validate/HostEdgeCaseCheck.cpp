/*
 * Runs check 2 as five host edge-case tests, each on its own two-channel instance from run.load at
 * 48 kHz. The tests cover parameter changes delivered by zero-length blocks, 300 blocks of random
 * size, parameter changes before every 32-sample sub-block, 10000 process calls from a newly
 * started thread, and three release-and-prepare cycles. Audio mostly goes through BlockRunner,
 * which fails the check at the first bad output sample. Tests that need a rolling transport attach
 * a local PlayingTransport before prepare and detach it before it goes out of scope.
 */
#include "Checks.h"
#include "HostHelpers.h"
#include "PluginChunk.h"

#include <thread>

namespace Validation
{
namespace
{
    // Sample rate shared by every test below; each passes it both to prepare and to its
    // BlockRunner, so the generated signals match what the plug-in was told.
    constexpr double rate = 48000.0;

    // A zero-length block is how VST3 hosts flush parameter changes while nothing plays; with
    // the transport rolling the change can reach the plug-in only through that call. The plug-in
    // saves whatever its controller has received, so the change must not reach the controller
    // before the block: it is made from another thread, as a host's automation is (JUCE's hosting
    // then keeps it for the next block and the controller's next update), and the values are read
    // from the component alone (a host's save hands the controller its pending changes first).
    void setFromAnotherThread (juce::AudioProcessorParameter& p, float value)
    {
        // Joining before returning means the call has completed and the captured references are
        // still valid, so the caller can read the chunk straight after.
        std::thread ([&] { p.setValueNotifyingHost (value); }).join();
    }

    void zeroLengthBlocksCarryChanges (ValidationRun& run)
    {
        // A null result ends this test early; the later tests in the check still run.
        auto plugin = run.load (2);
        if (plugin == nullptr)
            return;

        PlayingTransport transport;
        // Attached before prepare and the first block, so every block here runs with the transport
        // reported as playing.
        plugin->instance().setPlayHead (&transport);
        plugin->prepare (2, rate, 512);
        BlockRunner runner (run, *plugin, 2, rate, 512);
        // A ceiling of 0.0f means no output ceiling, the same value ceilingFor returns when no
        // limiter applies.
        runner.runBlock (Signal::noise, 512, inputLevel, 0.0f, "before the zero-length blocks");

        int tested = 0;
        for (auto* p : plugin->instance().getParameters())
        {
            const auto id = idOf (*p);
            // The chunk is read afresh for each parameter, so it reflects the restores of earlier
            // iterations; a parameter whose id is not in the chunk is skipped and not counted.
            const auto before = TestHost::parameterValuesInChunk (plugin->getProcessorChunk());
            if (before.count (id) == 0)
                continue;

            run.progress ("zero-length block: " + id);
            const auto original = p->getValue();
            // Moves to the far end of the range so the stored value must visibly differ: 0.3
            // becomes 1.0, while 0.7 (or exactly 0.5) becomes 0.0.
            setFromAnotherThread (*p, original < 0.5f ? 1.0f : 0.0f);

            // If the chunk already shows the change with no process call, the zero-length block's
            // own effect cannot be isolated, so the parameter is reported and skipped without
            // counting.
            if (!juce::exactlyEqual (TestHost::parameterValuesInChunk (plugin->getProcessorChunk()).at (id),
                                     before.at (id)))
            {
                run.fail (id +
                          " changed before any process call: the check cannot see what the zero-length block does");
                continue;
            }

            // With a block size of 0, fill and process get an empty view of the scratch buffer,
            // and the chunk read right after must now hold the new value.
            runner.runBlock (Signal::noise, 0, inputLevel, 0.0f, "zero-length block setting " + id);
            const auto changed = TestHost::parameterValuesInChunk (plugin->getProcessorChunk()).at (id);

            // The original value goes back through the same path, so a second zero-length block
            // must carry that change too.
            setFromAnotherThread (*p, original);
            runner.runBlock (Signal::noise, 0, inputLevel, 0.0f, "zero-length block restoring " + id);
            const auto restored = TestHost::parameterValuesInChunk (plugin->getProcessorChunk()).at (id);

            // Both blocks must take effect: before 0.3, changed 1.0, restored 0.3 passes, while
            // changed still 0.3, or restored anything but exactly 0.3, fails. The parameter counts
            // as tested either way.
            if (juce::exactlyEqual (changed, before.at (id)) || !juce::exactlyEqual (restored, before.at (id)))
                run.fail (id + ": a change carried by a zero-length block did not take effect (value " +
                          juce::String (before.at (id)) + ", after the change " + juce::String (changed) +
                          ", after changing back " + juce::String (restored) + ")");
            ++tested;
        }

        run.note (juce::String (tested) + " parameters changed through zero-length blocks");
        // Zero means no parameter id appeared in the chunk, so nothing was exercised.
        if (tested == 0)
            run.fail ("no parameter values could be read from the plug-in's state");
        // Detached before the local transport is destroyed when the function returns.
        plugin->instance().setPlayHead (nullptr);
    }

    void randomBlockSizes (ValidationRun& run)
    {
        auto plugin = run.load (2);
        if (plugin == nullptr)
            return;

        // Prepared for 8192 samples; nextInt (8192) yields 0 to 8191, so sizes never exceed that
        // and can include zero-length blocks.
        plugin->prepare (2, rate, 8192);
        BlockRunner runner (run, *plugin, 2, rate, 8192);
        // The limiter's ceiling while its mode is on, else 0 for no ceiling, fixed for all 300
        // blocks.
        const auto ceiling = ceilingFor (*plugin);
        for (int b = 0; b < 300; ++b)
        {
            const auto size = run.random.nextInt (8192);
            // The signal type is drawn per block, while the runner's position keeps advancing by
            // each size, so the signals continue across blocks instead of restarting.
            const auto signal = allSignals[run.random.nextInt ((int)std::size (allSignals))];
            run.progress ("random block sizes");
            // runBlock has already failed the check on a bad sample, so the test just stops.
            if (!runner.runBlock (signal, size, inputLevel, ceiling,
                                  "random block " + juce::String (b) + " of " + juce::String (size)))
                return;
        }
    }

    // Up to ten parameters change before every 32-sample piece of a host block, while playing.
    void automationInSubBlocks (ValidationRun& run)
    {
        auto plugin = run.load (2);
        if (plugin == nullptr)
            return;

        PlayingTransport transport;
        plugin->instance().setPlayHead (&transport);
        // The plug-in is prepared for host blocks of 512, while the runner's buffer holds only 32
        // samples, the size every call here uses.
        plugin->prepare (2, rate, 512);
        BlockRunner runner (run, *plugin, 2, rate, 32);
        const auto& params = plugin->instance().getParameters();

        // 3200 calls of 32 samples: 200 host blocks of 512, each split into 16 pieces.
        for (int sub = 0; sub < 16 * 200; ++sub)
        {
            // nextInt (11) gives 0 to 10 changes, and the same parameter may be drawn more than
            // once.
            const auto changes = run.random.nextInt (11);
            juce::String changed;
            for (int i = 0; i < changes; ++i)
            {
                auto* p = params[run.random.nextInt (params.size())];
                p->setValueNotifyingHost (randomValueFor (*p, run.random));
                // The text is read after setting, so the failure context shows what the plug-in
                // reports for each change.
                changed << idOf (*p) << "=" << p->getCurrentValueAsText() << " ";
            }

            run.progress ("automation");
            // Breaking rather than returning lets the play head below still be cleared.
            if (!runner.runBlock (Signal::noise, 32, inputLevel, 0.0f,
                                  "sub-block " + juce::String (sub) + " after " + changed))
                break;
        }
        plugin->instance().setPlayHead (nullptr);
    }

    void processingFromANewThread (ValidationRun& run)
    {
        auto plugin = run.load (2);
        if (plugin == nullptr)
            return;

        constexpr int block = 64;
        // No BlockRunner here: the audio thread owns its buffer and generator, and the main thread
        // only reads the atomics until the join.
        plugin->prepare (2, rate, block);

        std::atomic<int> calls{0};
        std::atomic<bool> done{false};
        juce::String failure;
        // A Random of its own for the audio thread, seeded from the run's generator, so the noise
        // still follows the run's seed.
        juce::Random random (run.random.nextInt64());

        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, block);
                // Stops after 10000 calls or at the first bad sample; until the join, failure is
                // written and read only by this thread.
                for (int i = 0; i < 10000 && failure.isEmpty(); ++i)
                {
                    // Every call fills from position 0 with new noise from the thread's own
                    // generator.
                    fill (buffer, block, Signal::noise, rate, 0, random);
                    plugin->process (buffer);
                    if (const auto bad = findBadSample (buffer, 2, block))
                        failure = *bad + " in call " + juce::String (i) + " from the new thread";
                    calls = i + 1;
                }
                // Set after the last call, so once the main loop sees it no further process calls
                // follow.
                done = true;
            });

        while (!done)
        {
            // The main thread keeps pumping the message loop in 20 ms slices while audio runs, so
            // messages posted during the calls get handled.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            run.progress ("process calls from a new thread: " + juce::String (calls.load()));
        }
        // Joined before failure and calls are read for the report.
        audio.join();

        if (failure.isNotEmpty())
            run.fail (failure);
        run.note (juce::String (calls.load()) + " process calls from a new thread");
    }

    void suspendAndResume (ValidationRun& run)
    {
        auto plugin = run.load (2);
        if (plugin == nullptr)
            return;

        plugin->prepare (2, rate, 512);
        BlockRunner runner (run, *plugin, 2, rate, 512);
        const auto ceiling = ceilingFor (*plugin);

        // Three cycles: 20 full blocks each, then releaseResources and prepare again with the same
        // channels, rate and block size.
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            run.progress ("suspend and resume " + juce::String (cycle));
            float loudest = 0.0f;
            for (int b = 0; b < 20; ++b)
            {
                if (!runner.runBlock (Signal::noise, 512, inputLevel, ceiling, "resume cycle " + juce::String (cycle)))
                    return;
                // The largest block peak in the cycle; 20 blocks of noise with an all-zero peak
                // count as a failure.
                loudest = std::max (loudest, runner.lastPeak());
            }

            if (loudest <= 0.0f)
                run.fail ("silent output for noise input after resume cycle " + juce::String (cycle));

            plugin->instance().releaseResources();
            // The next cycle reuses the same runner on the re-prepared instance, so its signal
            // position keeps advancing.
            plugin->prepare (2, rate, 512, false);
        }
    }
} // namespace

// Runs the five tests in order inside one check; each loads its own instance through run.load, and
// a test that returns early does not stop the later ones.
void checkHostEdgeCases (ValidationRun& run)
{
    run.beginCheck (2, "host edge cases: zero-length blocks, random block sizes, sub-block automation, a new thread, "
                       "suspend and resume");
    zeroLengthBlocksCarryChanges (run);
    randomBlockSizes (run);
    automationInSubBlocks (run);
    processingFromANewThread (run);
    suspendAndResume (run);
    run.endCheck();
}
} // namespace Validation
