#pragma once
// Ending the program.  The station ends at once: no handler of an open screen
// runs any more, no statement is sent and nothing is saved.  Tests replace the
// handler to see the end without losing their own process.
#include <functional>

namespace station {

// Ends the program with `code` through the installed handler.  The default
// flushes the standard streams and ends the process at once.
void exitProgram(int code = 0);
// Replaces the handler; an empty function puts the default back.
void setExitHandler(std::function<void(int)> handler);

}  // namespace station
