#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

// The built bundle, loaded through the test host as a host would load it.
namespace HostedQuarn
{
// The bundle folder around the built module: Quarn.vst3/Contents/x86_64-linux/Quarn.so
inline juce::File builtBundle()
{
    return juce::File (QUARN_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

inline std::unique_ptr<TestHost::Plugin> load (double rate = 48000.0, int block = 512)
{
    juce::String error;
    auto plugin = TestHost::Plugin::load (builtBundle(), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace HostedQuarn
