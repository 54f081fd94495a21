#pragma once
// Points the program at a settings file of the test's own.
#include "station/installSettings.h"
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// Writes `text` as screening.ini in `dir` and makes the program read it.
// Returns false when the file could not be written.
inline bool useSettings(const QTemporaryDir& dir, const QByteArray& text)
{
    QFile ini(dir.filePath(QStringLiteral("screening.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size())
        return false;
    ini.close();
    installSettings::useFile(ini.fileName());
    return true;
}

}  // namespace testsupport
