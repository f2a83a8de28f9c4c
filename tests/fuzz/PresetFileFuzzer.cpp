// A preset file loaded through the preset store.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    return FuzzSupport::run (FuzzChecks::presetFile, data, size);
}
