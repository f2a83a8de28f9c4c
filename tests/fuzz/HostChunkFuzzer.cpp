// The host's state chunk through the processor's setStateInformation.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    return FuzzSupport::run (FuzzChecks::hostChunk, data, size);
}
