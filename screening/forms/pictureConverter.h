#pragma once
// Starts the outside picture converter that turns a saved frame into the
// sample's JPEG picture:  <Converter_Program> <frame> -j --o <picture>.
// The program gets its arguments as a list, never through a shell, so a
// folder with blanks reaches it whole and no value can add an argument.
// It runs on its own; nothing waits for it or reads its result.
#include <QList>
#include <QString>
#include <QStringList>

namespace pictureConverter {

// Starts the converter for one view; false when it could not be started.
bool start(const QString& program, const QString& frame, const QString& picture);

// What the converter was started with.
struct Launch {
    QString program;
    QStringList arguments;
    bool started = false;
};

// Keeps every start of its lifetime (tests); the starts still happen.
class ScopedLaunchLog {
public:
    ScopedLaunchLog();
    ~ScopedLaunchLog();
    ScopedLaunchLog(const ScopedLaunchLog&) = delete;
    ScopedLaunchLog& operator=(const ScopedLaunchLog&) = delete;
    QList<Launch> launches;

private:
    ScopedLaunchLog* before_;
};

}  // namespace pictureConverter
