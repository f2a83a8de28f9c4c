// File and folder names of any bytes in the preset folders, listed and resolved by the store.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    return FuzzSupport::run (FuzzChecks::fileNames, data, size);
}
