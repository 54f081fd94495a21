/*
 * Ends the process through a handler that can be replaced, and by default flushes the output
 * first.
 */
#include "station/programExit.h"
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace station {
namespace {
std::function<void(int)>& handler()
{
    static std::function<void(int)> installed;
    return installed;
}
}  // namespace

void exitProgram(int code)
{
    if (handler()) {
        handler()(code);
        return;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // std::_Exit runs no destructors or atexit handlers, hence the flushes before it.
    std::_Exit(code);
}

void setExitHandler(std::function<void(int)> h) { handler() = std::move(h); }

}  // namespace station
