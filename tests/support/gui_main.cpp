#include "camera/cameraBackEnd.h"
#include "station/forms/guardedApplication.h"
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The leaks the sanitized run does not count.  Only memory a third-party
// library keeps until the process ends belongs here, with its reason; a leak
// of the program or of its tests is mended, never listed.
//
// PulseAudio's client library: Qt Multimedia opens a PulseAudio context for
// its audio devices when the first media object is made (the view of the
// bench's cameras) and never gives back what the context allocated
// (pa_xmalloc, pa_xmalloc0).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    // Widget tests never reach for camera hardware; a test of the bench's
    // cameras asks for them itself.
    camera::use(camera::Kind::Synthetic);
    // The bench's cameras' module lies beside the program, not the tests.
    camera::useModuleFolder(QStringLiteral(CAMERA_MODULE_FOLDER));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
