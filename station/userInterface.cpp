#include "station/userInterface.h"
#include "db/dbModule.h"

namespace ui {
namespace {
RecordingUserInterface& fallback()
{
    static RecordingUserInterface recorder;
    return recorder;
}
UserInterface* installed = nullptr;

// Errors the database lists after a statement reach the technician through
// the same alert box as every other message, and the end of each wait for the
// database reaches the screens, whichever interface is installed at the
// time.  Connected when this unit loads, so that no caller has to remember
// it.
const bool databaseConnected = [] {
    dbModule::setAlertSink([](const QString& message) { current().showAlert(message); });
    dbModule::setWaitSinks({[] { current().databaseWaitBeginning(); }, [] { current().databaseWaitOver(); }});
    return true;
}();
}  // namespace

UserInterface& current() { return installed ? *installed : fallback(); }
void install(UserInterface* ui) { installed = ui; }
}  // namespace ui
