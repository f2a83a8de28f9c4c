#pragma once

#include <juce_core/juce_core.h>

// The last argument and result of a conversion that every block repeats on a value that mostly
// stands still (a gain from decibels, a coefficient from a time), so an unchanged value costs no
// library call. Reset whenever what else the conversion depends on changes.
class LastConversion
{
public:
    template <typename Convert>
    float operator() (float argument, Convert&& convert)
    {
        if (!valid || !juce::exactlyEqual (argument, lastArgument))
        {
            lastArgument = argument;
            lastResult = convert (argument);
            valid = true;
        }

        return lastResult;
    }

    void reset() noexcept { valid = false; }

private:
    float lastArgument = 0.0f, lastResult = 0.0f;
    bool valid = false;
};
