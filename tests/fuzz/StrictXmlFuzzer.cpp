// The strict XML check, the framework's parser and the parameter tree reader.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    return FuzzSupport::run (FuzzChecks::strictXml, data, size);
}
