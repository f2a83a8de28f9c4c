#pragma once

#include "HostRunLoop.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <mutex>
#include <vector>

namespace RawHost
{
// What the plug-in sees of the host: its name, and the run loop (as some hosts offer it only
// through the editor's frame, the application object may be made without it).
class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    explicit HostApplication (HostRunLoop* loopOrNull)
        : loop (loopOrNull)
    {
    }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNotImplemented;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
    RAWHOST_STATIC_REFCOUNT

private:
    HostRunLoop* loop;
};

// Records the edits the plug-in reports, as a host's automation would. A plug-in whose host has
// stopped serving it reports them from a thread of its own.
class ComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    struct Edit
    {
        Steinberg::Vst::ParamID id;
        double value;
    };
    std::vector<Edit> edits() const
    {
        const std::scoped_lock lock (editsLock);
        return reported;
    }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        const std::scoped_lock lock (editsLock);
        reported.push_back ({id, value});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        return queryAny<Steinberg::Vst::IComponentHandler> (*this, queried, obj);
    }
    RAWHOST_STATIC_REFCOUNT

private:
    mutable std::mutex editsLock;
    std::vector<Edit> reported;
};

// The editor's frame, which hands out the run loop.
class PlugFrame final : public Steinberg::IPlugFrame
{
public:
    explicit PlugFrame (Steinberg::Linux::IRunLoop& l)
        : loop (l)
    {
    }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* rect) override
    {
        return view != nullptr && rect != nullptr ? view->onSize (rect) : Steinberg::kInvalidArgument;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
    RAWHOST_STATIC_REFCOUNT

private:
    Steinberg::Linux::IRunLoop& loop;
};
} // namespace RawHost
