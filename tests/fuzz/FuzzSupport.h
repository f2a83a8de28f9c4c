#pragma once

#include "FuzzChecks.h"
#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: a private HOME (the processor writes its preset folders there),
// one processor for the whole run, and a broken promise reported as a crash.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace FuzzSupport
{
// Never destroyed: libFuzzer leaves through exit(), where the framework's own shutdown would run
// after statics it needs are gone. The private HOME stays behind in the temporary folder.
inline QuarnAudioProcessor& processor()
{
    static auto* home = new TemporaryHome();
    static auto* framework = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new QuarnAudioProcessor();
    juce::ignoreUnused (home, framework);
    return *instance;
}

inline int run (const char* (*check) (QuarnAudioProcessor&, const std::uint8_t*, size_t), const std::uint8_t* data,
                size_t size)
{
    if (const auto* broken = check (processor(), data, size))
    {
        std::fprintf (stderr, "broken promise: %s\n", broken);
        std::abort();
    }

    return 0;
}
} // namespace FuzzSupport
