// libFuzzer program: any text through dbModule into the embedded database.
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::runEmbeddedOnce(data, size);
    return 0;
}
