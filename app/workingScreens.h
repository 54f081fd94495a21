#pragma once
// How the program's parts meet at the first login: the screening record is
// the sample record of the screening stations, and the first successful
// login starts the working screens (the test screen, whose start brings up
// the rack screen with the first rack and the header bar).  Later logins
// show them again; the login screen's exit lets the rack screen settle the
// rack first.

namespace app {
void installWorkingScreens();
// What the first successful login runs: the test screen, the header bar and
// the rack screen shown, in that order, and registered with the login
// screen.  The benchmarks of the working screens start them through it too.
void startWorkingScreens();
}  // namespace app
