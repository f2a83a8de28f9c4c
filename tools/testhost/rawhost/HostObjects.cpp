/*
 * Gives the host's name and answers interface queries for the application object and the editor
 * frame, lending the run loop through them.
 */
#include "HostObjects.h"

#include <algorithm>
#include <string_view>

namespace RawHost
{
Steinberg::tresult HostApplication::getName (Steinberg::Vst::String128 name)
{
    constexpr std::string_view hostName = "quarn-rawhost";
    // Zeroes all 128 characters first, so the name copied after it, widened one character at a
    // time, stays terminated.
    std::fill (name, name + 128, Steinberg::Vst::TChar{});
    std::copy (hostName.begin(), hostName.end(), name);
    return Steinberg::kResultOk;
}

Steinberg::tresult HostApplication::queryInterface (const Steinberg::TUID queried, void** obj)
{
    // Made without a loop, the application answers IRunLoop through queryAny, which returns
    // kNoInterface.
    if (loop != nullptr && Steinberg::FUnknownPrivate::iidEqual (queried, Steinberg::Linux::IRunLoop::iid))
        return loop->queryInterface (queried, obj);
    return queryAny<Steinberg::Vst::IHostApplication> (*this, queried, obj);
}

Steinberg::tresult PlugFrame::queryInterface (const Steinberg::TUID queried, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (queried, Steinberg::Linux::IRunLoop::iid))
        return loop.queryInterface (queried, obj);
    return queryAny<Steinberg::IPlugFrame> (*this, queried, obj);
}
} // namespace RawHost
