#pragma once
// Every statement waits for the database on the user-interface thread, and
// nothing is painted while it waits.  What the technician is to see during
// such a wait (a progress text in the status line, a box just closed taken
// off) is put on the screen before it begins.
class QWidget;

namespace painting {

// Handles the window system's pending events except the technician's clicks
// and keys, which stay queued until the program is ready for them again, and
// except timers, so that nothing new starts here; then paints `widget` at
// once, when it is shown, whether or not its window had asked for it.
void showNow(QWidget* widget = nullptr);

// Once a wait is over: handles what the window system has sent meanwhile,
// timers again excepted, and drops the clicks and keys among it.
void dropInputGivenMeanwhile();

}  // namespace painting
