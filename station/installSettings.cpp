#include "station/installSettings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <optional>

namespace installSettings {

namespace {
QString chosenPath;
std::optional<QHash<QString, QString>> cache;

const QHash<QString, QString>& values()
{
    if (cache)
        return *cache;
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        throw SettingsError(QStringLiteral("The settings file %1 cannot be found.")
                                .arg(QDir::toNativeSeparators(path)));
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("The settings file %1 cannot be read.")
                                .arg(QDir::toNativeSeparators(path)));
    // Settings may stand at the top of the file or in a [Settings] group.
    QHash<QString, QString> read;
    for (const QString& key : file.allKeys()) {
        QString name = key;
        if (name.startsWith(QLatin1String("Settings/"), Qt::CaseInsensitive))
            name = name.mid(9);
        read.insert(name.toLower(), file.value(key).toString());
    }
    cache = std::move(read);
    return *cache;
}
}  // namespace

QString filePath()
{
    if (!chosenPath.isEmpty())
        return chosenPath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screening.ini"));
}

void useFile(const QString& path)
{
    chosenPath = path;
    cache.reset();
}

QString value(const char* name)
{
    return values().value(QString::fromLatin1(name).toLower());
}

QString required(const char* name)
{
    const QString v = value(name);
    if (v.trimmed().isEmpty())
        throw SettingsError(QStringLiteral("The setting %1 is missing from the settings file %2.")
                                .arg(QLatin1String(name), QDir::toNativeSeparators(filePath())));
    return v;
}

}  // namespace installSettings
