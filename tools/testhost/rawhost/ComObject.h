#pragma once

#include <pluginterfaces/base/funknown.h>

#include <tuple>

// The SDK's interfaces have no virtual destructor: an object behind one is ended by release(),
// never deleted through the interface.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The host's objects live as long as the process: counting references would only add noise.
#define RAWHOST_STATIC_REFCOUNT                                                                                        \
    Steinberg::uint32 PLUGIN_API addRef() override                                                                     \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    Steinberg::uint32 PLUGIN_API release() override                                                                    \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

namespace RawHost
{
// queryInterface for an object implementing each of Interfaces.
template <typename... Interfaces, typename Object>
Steinberg::tresult queryAny (Object& object, const Steinberg::TUID iid, void** result)
{
    *result = nullptr;
    const auto tryOne = [&] (auto* asInterface, const Steinberg::FUID& id)
    {
        if (*result == nullptr && Steinberg::FUnknownPrivate::iidEqual (iid, id))
            *result = asInterface;
    };
    (tryOne (static_cast<Interfaces*> (&object), Interfaces::iid), ...);
    if (*result == nullptr && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        *result = static_cast<Steinberg::FUnknown*> (
            static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*> (&object));
    return *result != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
}
} // namespace RawHost
