#pragma once

namespace racks {
// Makes the first successful login start the working screens: the test
// screen, whose start brings up the rack screen with the first rack, the
// header bar, and the rack screen itself.  Later logins show them again.
// From now on the racks hold a Screen per position at the screening
// stations.
void installWorkingScreens();
}  // namespace racks
