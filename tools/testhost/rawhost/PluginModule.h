#pragma once

#include "HostObjects.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <optional>
#include <string>

namespace RawHost
{
// A VST3 module loaded by hand through the SDK's interfaces alone, without a framework between the
// host and the plug-in: one audio effect's component and controller, connected as hosts do.
class PluginModule
{
public:
    struct Instance
    {
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
    };

    // Returns nothing, with the reason in error, when the bundle's module cannot be used.
    static std::optional<PluginModule> load (const std::string& bundle, HostApplication&, std::string& error);

    // A new component and controller of the module's first audio effect, initialised and connected.
    std::optional<Instance> createInstance (ComponentHandler&, std::string& error);

    // The controller's id of the parameter titled so, if any.
    std::optional<Steinberg::Vst::ParamID> findParameter (const Instance&, const std::string& title) const;

    // One stereo block of silence, with a transport that plays or stands.
    bool processBlock (const Instance&, bool transportPlaying);

    // The component's state as a host saves it, restored into another instance as a host reopening
    // the project would (the component, then the controller from the same bytes).
    bool copyState (const Instance& from, const Instance& to);

    // Disconnects, terminates and releases the component and the controller, as a host closing the
    // plug-in does; whatever else still holds them (an editor) keeps them.
    static void release (Instance&);

private:
    static void connect (const Instance&, bool connected);

    explicit PluginModule (Steinberg::IPluginFactory* f, HostApplication& h)
        : factory (f)
        , host (&h)
    {
    }

    Steinberg::IPluginFactory* factory;
    HostApplication* host;
};
} // namespace RawHost
