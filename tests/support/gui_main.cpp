#include "camera/cameraBackEnd.h"
#include "station/forms/guardedApplication.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    // Widget tests never reach for camera hardware; a test of the bench's
    // cameras asks for them itself.
    camera::use(camera::Kind::Synthetic);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
