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

// Installations write connection strings such as DSN=lab;UID=u;PWD=p and
// registry keys with backslashes.  The stock INI format takes ';' for the
// start of a comment and ',' for a list separator, and would silently cut
// such values, so the file is read literally: [group] lines, key=value lines,
// comments only on lines of their own (';' or '#'), and a value in double
// quotes taken without them (with \" and \\ inside).
QString unquoted(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    const QString inner = value.mid(1, value.size() - 2);
    for (int i = 0; i < inner.size(); ++i) {
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
            ++i;
        out += inner[i];
    }
    return out;
}

bool readLiterally(QIODevice& device, QSettings::SettingsMap& map)
{
    QString group;
    while (!device.atEnd()) {
        const QString line = QString::fromUtf8(device.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquoted(line.mid(eq + 1).trimmed());
        map.insert(group.isEmpty() ? key : group + QLatin1Char('/') + key, value);
    }
    return true;
}

bool refuseToWrite(QIODevice&, const QSettings::SettingsMap&) { return false; }

QSettings::Format literalIniFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readLiterally, refuseToWrite);
    return format;
}
std::optional<QHash<QString, QString>> cache;

const QHash<QString, QString>& values()
{
    if (cache)
        return *cache;
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        throw SettingsError(QStringLiteral("The settings file %1 cannot be found.")
                                .arg(QDir::toNativeSeparators(path)));
    QSettings file(path, literalIniFormat());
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
