/*
 * Remembers when the block count last changed and learns the gap between changes. An unchanged
 * count past max(300 ms, three gaps) reads as stopped, so a 200 ms gap gives 600 ms.
 */
#include "ui/controls/BlockWatch.h"

bool BlockWatch::blocksStopped (juce::uint32 blockCount, juce::uint32 nowMs)
{
    const auto sinceLast = (juce::uint32) (nowMs - lastChangeMs);

    if (counted && blockCount == lastCount)
        return sinceLast > juce::jmax (minimumPauseMs, gapsPerPause * gapMs);

    if (counted && sinceLast <= longestGapMs)
        gapMs = sinceLast;

    counted = true;
    lastCount = blockCount;
    lastChangeMs = nowMs;
    return false;
}
