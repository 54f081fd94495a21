// Peak memory of the program at the rack screen with a loaded rack, against a
// bare Qt Widgets window of the same size made the same way.  Prints the
// peak resident set (VmHWM) in MB once the window has been painted:
//   rack-screen-memory            the rack screen on a fresh demo laboratory
//   rack-screen-memory --bare     the bare window
// Run each in its own process (bench/memory.sh runs both a few times).
#include "screensOnDemoLaboratory.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "racks/forms/Form_Rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/formsUserInterface.h"
#include "station/installSettings.h"
#include "db/dbModule.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    QTemporaryDir dir;
    QWidget window;
    if (bare) {
        window.resize(1920, 1080);
        window.show();
    } else {
        showScreensOnDemoLaboratory(dir, 1);
    }
    settle(500);
    std::printf("%s peak resident set: %.1f MB\n", bare ? "bare window" : "rack screen", peakKilobytes() / 1024.0);
    return 0;
}
