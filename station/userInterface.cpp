#include "station/userInterface.h"

namespace ui {
namespace {
RecordingUserInterface& fallback()
{
    static RecordingUserInterface recorder;
    return recorder;
}
UserInterface* installed = nullptr;
}  // namespace

UserInterface& current() { return installed ? *installed : fallback(); }
void install(UserInterface* ui) { installed = ui; }
}  // namespace ui
