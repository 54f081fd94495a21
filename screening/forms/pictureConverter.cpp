/*
 * Starts the converter detached; a blank program counts as not started and nothing is launched.
 * While a ScopedLaunchLog lives, each attempt is appended to the newest log, and each log restores
 * the one before it when destroyed.
 */
#include "screening/forms/pictureConverter.h"
#include <QProcess>

namespace pictureConverter {

namespace {
ScopedLaunchLog* log = nullptr;
}

bool start(const QString& program, const QString& frame, const QString& picture)
{
    const QStringList arguments{frame, QStringLiteral("-j"), QStringLiteral("--o"), picture};
    const bool started = !program.trimmed().isEmpty() && QProcess::startDetached(program, arguments);
    if (log)
        log->launches.append(Launch{program, arguments, started});
    return started;
}

ScopedLaunchLog::ScopedLaunchLog() : before_(log) { log = this; }
ScopedLaunchLog::~ScopedLaunchLog() { log = before_; }

}  // namespace pictureConverter
