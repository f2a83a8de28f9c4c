/*
 * Runs the gtest cases under a temporary home, with JUCE initialised and X errors guarded.
 */
#include "TemporaryHome.h"

#include "PluginHost.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    TestHost::installXErrorGuard();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
