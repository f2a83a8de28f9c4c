#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// In a build with JUCE's assertions logged (the CMake option QUARN_JUCE_ASSERTIONS), every
// assertion the framework raises arrives here as a log line and fails the test that raised it; an
// assertion outside any test fails the run. Other log lines pass through to the standard error.
class FailOnJuceAssertion : public juce::Logger
{
public:
    FailOnJuceAssertion() { juce::Logger::setCurrentLogger (this); }
    ~FailOnJuceAssertion() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;
        if (message.startsWith ("JUCE Assertion failure") && !isExpected (message))
            ADD_FAILURE() << message;
    }

    // Within its scope, an assertion raised in the named framework file is what the test asked for
    // (it hands the framework what a hostile host would) and passes. For the message thread only.
    class Expect
    {
    public:
        explicit Expect (const char* frameworkFile)
            : previous (expectedIn)
        {
            expectedIn = frameworkFile;
        }
        ~Expect() { expectedIn = previous; }

    private:
        const char* previous;
    };

private:
    static bool isExpected (const juce::String& message)
    {
        return expectedIn != nullptr && message.fromFirstOccurrenceOf (" in ", false, false).startsWith (expectedIn);
    }

    static inline const char* expectedIn = nullptr;
};
