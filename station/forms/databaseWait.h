#pragma once
// Every statement waits for the database on the user-interface thread, and
// nothing is painted while it waits.  What the screens changed just before
// (a progress text in the status line, a keypad or a chooser just closed) is
// put on the screen when a wait begins; what the technician clicked or typed
// while it lasted is dropped when it is over: given to a screen that could
// not answer, and played back afterwards, it would open, save or answer what
// the technician has not seen yet.
namespace databaseWait {

// Handles the window system's pending events, paints among them, except the
// technician's clicks and keys, which stay queued, and except timers, so
// that nothing new starts here.
void beginning();

// Handles what the window system sent meanwhile, timers again excepted, and
// drops the clicks and keys among it.
void over();

}  // namespace databaseWait
