#pragma once

#include <juce_core/juce_core.h>

// Tells from a count the processor advances once per audio block whether blocks still arrive.
// A host whose transport stops may send no more blocks, and the meters' readings would stay as the
// last block left them. Blocks count as stopped after a pause of three times the latest gap
// between two blocks, and at least 300 ms, so that a host with long blocks does not make the
// meters drop between them; a gap over a second is a stop, not a block's length, and is not learnt.
class BlockWatch
{
public:
    static constexpr juce::uint32 minimumPauseMs = 300;
    static constexpr juce::uint32 gapsPerPause = 3;
    static constexpr juce::uint32 longestGapMs = 1000;

    // True once no block has come for the pause above; false again with the next block.
    bool blocksStopped (juce::uint32 blockCount, juce::uint32 nowMs);

private:
    juce::uint32 lastCount = 0, lastChangeMs = 0, gapMs = 0;
    bool counted = false;
};
