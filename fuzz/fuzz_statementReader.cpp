// libFuzzer program: any text through the stand-in's statement reader.
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readStatementOnce(data, size);
    return 0;
}
