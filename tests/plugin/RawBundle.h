#pragma once

#include "HostedQuarn.h"
#include "PluginModule.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <optional>
#include <vector>

// The built bundle driven through the VST3 interfaces alone (the raw host's module loader), for
// what JUCE's own hosting never sends: parameter changes at an offset within a block, silence
// flags, sample counts a host gets wrong, and the controller's own answer to a typed text.
namespace RawBundle
{
using namespace Steinberg;

struct Change
{
    Vst::ParamID id;
    int32 offset;
    double value;
};

// The changes of one block, as a host hands them over: a queue per parameter, in offset order.
class ParameterChanges final : public Vst::IParameterChanges
{
public:
    explicit ParameterChanges (const std::vector<Change>& changes)
    {
        for (const auto& c : changes)
        {
            auto queue = std::find_if (queues.begin(), queues.end(), [&] (const Queue& q) { return q.id == c.id; });
            if (queue == queues.end())
                queue = queues.insert (queues.end(), Queue (c.id));
            queue->points.push_back (c);
        }
    }

    int32 PLUGIN_API getParameterCount() override { return (int32)queues.size(); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t)index] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

    tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
    {
        return RawHost::queryAny<Vst::IParameterChanges> (*this, queried, obj);
    }
    RAWHOST_STATIC_REFCOUNT

private:
    struct Queue final : public Vst::IParamValueQueue
    {
        explicit Queue (Vst::ParamID i)
            : id (i)
        {
        }

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return (int32)points.size(); }
        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kResultFalse;
            offset = points[(size_t)index].offset;
            value = points[(size_t)index].value;
            return kResultTrue;
        }
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            return RawHost::queryAny<Vst::IParamValueQueue> (*this, queried, obj);
        }
        RAWHOST_STATIC_REFCOUNT

        Vst::ParamID id;
        std::vector<Change> points;
    };

    std::vector<Queue> queues;
};

// One instance of the bundle's component and controller, connected, stereo in and out.
class Quarn
{
public:
    Quarn()
    {
        std::string error;
        module = RawHost::PluginModule::load (HostedQuarn::builtBundle().getFullPathName().toStdString(), host, error);
        if (module)
            instance = module->createInstance (handler, error);
        EXPECT_TRUE (instance.has_value()) << error;
    }

    // Closed as a host closes it, before the handler the controller calls goes: the controller
    // may still have a call for it queued (a restart after a restored state).
    ~Quarn()
    {
        if (instance)
            RawHost::PluginModule::release (*instance);
    }

    Quarn (const Quarn&) = delete;
    Quarn& operator= (const Quarn&) = delete;

    bool loaded() const { return instance.has_value(); }
    Vst::IEditController& controller() { return *instance->controller; }

    Vst::ParamID parameter (const std::string& title)
    {
        const auto id = module->findParameter (*instance, title);
        EXPECT_TRUE (id.has_value()) << title;
        return id.value_or (Vst::kNoParamId);
    }

    // The normalised value of a text as the controller reads it (-1 when refused).
    double normalised (Vst::ParamID id, const juce::String& text)
    {
        std::vector<Vst::TChar> chars;
        for (auto p = text.toUTF16(); !p.isEmpty(); ++p)
            chars.push_back ((Vst::TChar)*p);
        chars.push_back (0);
        Vst::ParamValue value = -1.0;
        return controller().getParamValueByString (id, chars.data(), value) == kResultTrue ? value : -1.0;
    }

    // Saved as a host saves it and restored into another instance, component then controller.
    bool copyStateTo (Quarn& other) { return module->copyState (*instance, *other.instance); }

    // The blocks that follow carry a transport that plays or stands; without it, none.
    void setTransport (bool playing)
    {
        context = Vst::ProcessContext{};
        context->sampleRate = 48000.0;
        context->tempo = 120.0;
        context->state = Vst::ProcessContext::kTempoValid | (playing ? Vst::ProcessContext::kPlaying : 0);
    }

    // Its stereo buses on, activated for blocks of up to `announced` samples, as setupProcessing says.
    bool start (int32 announced, double rate = 48000.0)
    {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, announced, rate};
        auto& component = *instance->component;
        return component.activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk &&
               component.activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk &&
               instance->processor->setupProcessing (setup) == kResultOk &&
               instance->component->setActive (true) == kResultOk &&
               instance->processor->setProcessing (true) == kResultOk;
    }

    // One call of process over the stereo buffers from `first`, numSamples as the host claims it.
    tresult process (juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, int first, int32 numSamples,
                     const std::vector<Change>& changes = {}, uint64 outputSilenceFlags = 0)
    {
        float* inputs[]{in.getWritePointer (0, first), in.getWritePointer (1, first)};
        float* outputs[]{out.getWritePointer (0, first), out.getWritePointer (1, first)};
        Vst::AudioBusBuffers input{}, output{};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = inputs;
        output.channelBuffers32 = outputs;
        output.silenceFlags = outputSilenceFlags;

        ParameterChanges parameterChanges (changes);
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &parameterChanges;
        data.processContext = context ? &*context : nullptr;

        const auto result = instance->processor->process (data);
        lastSilenceFlags = output.silenceFlags;
        return result;
    }

    uint64 lastSilenceFlags = 0;

private:
    RawHost::HostApplication host{nullptr};
    RawHost::ComponentHandler handler;
    std::optional<RawHost::PluginModule> module;
    std::optional<RawHost::PluginModule::Instance> instance;
    std::optional<Vst::ProcessContext> context;
};
} // namespace RawBundle
