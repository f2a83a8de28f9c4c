/*
 * Loads a VST3 bundle's Linux shared object, runs its ModuleEntry if it has one, and keeps the
 * plug-in factory, giving it the host context when the factory offers IPluginFactory3.
 * createInstance makes the first audio-effect class's component, initialises it and its edit
 * controller with the host, connects the two through their connection points and sets the
 * component handler. release undoes this in reverse order. The other methods drive an instance as
 * a host would, and dereference component and controller unchecked, so they need an instance from
 * createInstance.
 */
#include "PluginModule.h"

#include <public.sdk/source/common/memorystream.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace RawHost
{
namespace
{
    using namespace Steinberg;

    // Null when the object is null or lacks the interface; on success the pointer carries the
    // reference queryInterface added, which the caller releases.
    template <typename Interface>
    Interface* queryFrom (FUnknown* object)
    {
        void* result = nullptr;
        if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    std::string moduleFile (const std::string& bundle)
    {
        // Searching from size() - 2 skips a trailing slash. For "/p/Foo.vst3/" the slash before
        // "Foo" is found, the name becomes "Foo.vst3", then "Foo", giving
        // "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
        const auto slash = bundle.find_last_of ('/', bundle.size() - 2);
        auto name = bundle.substr (slash == std::string::npos ? 0 : slash + 1);
        if (!name.empty() && name.back() == '/')
            name.pop_back();
        // Without ".vst3", rfind gives npos and the whole name is kept.
        name = name.substr (0, name.rfind (".vst3"));
        return bundle + "/Contents/x86_64-linux/" + name + ".so";
    }
} // namespace

std::optional<PluginModule> PluginModule::load (const std::string& bundle, HostApplication& host, std::string& error)
{
    const auto file = moduleFile (bundle);
    // RTLD_NOW resolves every symbol here, so an unresolved one fails now, with dlerror's text,
    // rather than at a later call.
    auto* handle = ::dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot open " + file + ": " + ::dlerror();
        return std::nullopt;
    }

    // The module stays loaded until the process ends, as the plug-in's own threads may outlive us.
    using Entry = bool (*) (void*);
    // ModuleEntry is optional: only one that exists and returns false stops the load.
    if (auto entry = reinterpret_cast<Entry> (::dlsym (handle, "ModuleEntry")); entry != nullptr && !entry (handle))
    {
        error = "ModuleEntry failed";
        return std::nullopt;
    }

    using GetFactory = IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<GetFactory> (::dlsym (handle, "GetPluginFactory"));
    // A missing GetPluginFactory and a factory function returning null give the same error.
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    if (factory == nullptr)
    {
        error = "no plug-in factory in " + file;
        return std::nullopt;
    }

    if (auto* factory3 = queryFrom<IPluginFactory3> (factory))
        factory3->setHostContext (&host);

    return PluginModule (factory, host);
}

std::optional<PluginModule::Instance> PluginModule::createInstance (ComponentHandler& handler, std::string& error)
{
    Instance made;
    // Stops at the first audio-effect class whose creation succeeds; one that fails to create
    // moves the search on to the next class.
    for (int32 i = 0; i < factory->countClasses() && made.component == nullptr; ++i)
    {
        PClassInfo info{};
        factory->getClassInfo (i, &info);
        if (std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;
        void* object = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, &object) == kResultOk)
            made.component = static_cast<Vst::IComponent*> (object);
    }
    if (made.component == nullptr || made.component->initialize (host) != kResultOk)
    {
        error = "no audio effect component";
        return std::nullopt;
    }
    // Null when the component has no IAudioProcessor; processBlock checks for that, and release
    // drops this extra reference.
    made.processor = queryFrom<Vst::IAudioProcessor> (made.component);

    TUID controllerId{};
    void* object = nullptr;
    // The controller is a separate class named by the component, so a component naming none fails
    // here.
    if (made.component->getControllerClassId (controllerId) != kResultOk ||
        factory->createInstance (controllerId, Vst::IEditController::iid, &object) != kResultOk)
    {
        error = "no edit controller";
        return std::nullopt;
    }
    made.controller = static_cast<Vst::IEditController*> (object);
    if (made.controller->initialize (host) != kResultOk)
    {
        error = "the edit controller did not initialise";
        return std::nullopt;
    }

    // Connected before the handler is set, so both sides can exchange messages from the start.
    connect (made, true);
    made.controller->setComponentHandler (&handler);
    return made;
}

void PluginModule::connect (const Instance& instance, bool connected)
{
    auto* componentPoint = queryFrom<Vst::IConnectionPoint> (instance.component);
    auto* controllerPoint = queryFrom<Vst::IConnectionPoint> (instance.controller);
    // Connecting or disconnecting needs both points, and each side is told of the other; the
    // references taken above are dropped after the loop either way.
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        if (connected)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
        else
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
    }
    for (auto* point : {componentPoint, controllerPoint})
        if (point != nullptr)
            point->release();
}

void PluginModule::release (Instance& instance)
{
    // Disconnect first, then terminate both before the final releases, so neither is torn down
    // while the other still talks to it.
    connect (instance, false);
    if (instance.processor != nullptr)
        instance.processor->release();
    instance.component->terminate();
    instance.controller->terminate();
    instance.component->release();
    instance.controller->release();
    instance = {};
}

std::optional<Vst::ParamID> PluginModule::findParameter (const Instance& instance, const std::string& title) const
{
    for (int32 i = 0; i < instance.controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        instance.controller->getParameterInfo (i, info);
        std::string name;
        // Each UTF-16 unit of the title is narrowed to a char, so only ASCII titles match as
        // written; the first match in index order wins.
        for (auto* c = info.title; *c != 0; ++c)
            name += static_cast<char> (*c);
        if (name == title)
            return info.id;
    }
    return std::nullopt;
}

bool PluginModule::processBlock (const Instance& instance, bool transportPlaying)
{
    // Each call sets processing up, activates and starts processing again, and never stops or
    // deactivates; the zeroed vectors make the input silent.
    constexpr int32 blockSize = 512;
    if (instance.processor == nullptr)
        return false;

    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, blockSize, 48000.0};
    instance.processor->setupProcessing (setup);
    instance.component->setActive (true);
    instance.processor->setProcessing (true);

    std::vector<float> left (blockSize), right (blockSize), outLeft (blockSize), outRight (blockSize);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    Vst::AudioBusBuffers input{}, output{};
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = in;
    output.channelBuffers32 = out;

    Vst::ProcessContext context{};
    context.sampleRate = setup.sampleRate;
    context.tempo = 120.0;
    context.state = Vst::ProcessContext::kTempoValid;
    if (transportPlaying)
        context.state |= Vst::ProcessContext::kPlaying;

    // Fields not set here keep their defaults: one stereo input and output bus, with no parameter
    // changes or events.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.numSamples = blockSize;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.processContext = &context;
    return instance.processor->process (data) == kResultOk;
}

bool PluginModule::copyState (const Instance& from, const Instance& to)
{
    MemoryStream stream;
    if (from.component->getState (&stream) != kResultOk)
        return false;
    // Rewound after getState so setState reads from the first byte; rewound again so the
    // controller reads the very same bytes.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    if (to.component->setState (&stream) != kResultOk)
        return false;
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    return to.controller->setComponentState (&stream) == kResultOk;
}
} // namespace RawHost
