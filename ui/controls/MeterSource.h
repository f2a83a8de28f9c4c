#pragma once

#include <array>
#include <atomic>
#include <functional>

// What the meters read: the level and reduction the processor publishes after every block, per
// channel, and how many output channels it has. The meters know nothing else of the processor.
struct MeterSource
{
    virtual ~MeterSource() = default;
    virtual float outputPeakDb (int channel) const = 0;
    virtual float gainReductionDb (int channel) const = 0;
    virtual int numOutputChannels() const = 0;
};

// Reads published values held as two atomics per quantity; relaxed loads, since a value one
// block old only delays the display by a tick.
class PublishedMeterValues : public MeterSource
{
public:
    using Pair = std::array<std::atomic<float>, 2>;

    PublishedMeterValues (const Pair& peakDb, const Pair& reductionDb, std::function<int()> channelCount)
        : peak (peakDb)
        , reduction (reductionDb)
        , channels (std::move (channelCount))
    {
    }

    float outputPeakDb (int channel) const override { return peak[(size_t)channel].load (std::memory_order_relaxed); }
    float gainReductionDb (int channel) const override
    {
        return reduction[(size_t)channel].load (std::memory_order_relaxed);
    }
    int numOutputChannels() const override { return channels ? channels() : 2; }

private:
    const Pair& peak;
    const Pair& reduction;
    std::function<int()> channels;
};
