#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>

#include <juce_core/juce_core.h>

// What the meters read: the level and reduction the processor publishes after every block, per
// channel, how many output channels it has and, where it counts them, how many blocks it has
// processed. The meters know nothing else of the processor.
struct MeterSource
{
    virtual ~MeterSource() = default;
    virtual float outputPeakDb (int channel) const = 0;
    virtual float gainReductionDb (int channel) const = 0;
    virtual int numOutputChannels() const = 0;
    virtual std::optional<juce::uint32> blocksProcessed() const { return std::nullopt; }
};

// Reads published values held as two atomics per quantity; relaxed loads, since a value one
// block old only delays the display by a tick.
class PublishedMeterValues : public MeterSource
{
public:
    using Pair = std::array<std::atomic<float>, 2>;

    PublishedMeterValues (const Pair& peakDb, const Pair& reductionDb, std::function<int()> channelCount,
                          const std::atomic<juce::uint32>* blockCount = nullptr)
        : peak (peakDb)
        , reduction (reductionDb)
        , channels (std::move (channelCount))
        , blocks (blockCount)
    {
    }

    float outputPeakDb (int channel) const override { return peak[(size_t)channel].load (std::memory_order_relaxed); }
    float gainReductionDb (int channel) const override
    {
        return reduction[(size_t)channel].load (std::memory_order_relaxed);
    }
    int numOutputChannels() const override { return channels ? channels() : 2; }
    std::optional<juce::uint32> blocksProcessed() const override
    {
        return blocks != nullptr ? std::optional (blocks->load (std::memory_order_relaxed)) : std::nullopt;
    }

private:
    const Pair& peak;
    const Pair& reduction;
    std::function<int()> channels;
    const std::atomic<juce::uint32>* blocks;
};
