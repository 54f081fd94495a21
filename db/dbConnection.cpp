/*
 * Keeps a registry of connection factories keyed by lowercased driver name and routes each
 * connection string to one of them. createConnection reads the Driver key through
 * connectionStringValue, whose parsed answers are cached per thread, and falls back to ODBC when
 * the key is empty or unregistered.
 */
#include "db/dbConnection.h"
#include <QMap>
#include <array>
#include <QRegularExpression>

namespace db {

namespace {
QMap<QString, ConnectionFactory>& drivers()
{
    static QMap<QString, ConnectionFactory> registry;
    return registry;
}
}  // namespace

void registerDriver(const QString& driverName, ConnectionFactory factory)
{
    // Names are lowercased here and in createConnection, so lookups ignore case; registering a
    // name a second time replaces the first factory.
    drivers().insert(driverName.toLower(), std::move(factory));
}

void unregisterDriver(const QString& driverName)
{
    drivers().remove(driverName.toLower());
}

namespace {
QString readConnectionStringValue(const QString& connectionString, const QString& key)
{
    // key=value pairs separated by ';', a value optionally in braces (which
    // may then hold ';').
    int i = 0;
    const int n = int(connectionString.size());
    // Example: "Driver={A;B}; Db = x" yields Driver "A;B", then Db "x", with i moving past each
    // ';'.
    while (i < n) {
        const int eq = int(connectionString.indexOf('=', i));
        if (eq < 0)
            break;
        const QString name = connectionString.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && connectionString[j] == ' ')
            ++j;
        QString value;
        if (j < n && connectionString[j] == '{') {
            const int close = int(connectionString.indexOf('}', j + 1));
            // A missing closing brace takes the rest of the string as the value.
            const int end = close < 0 ? n : close;
            value = connectionString.mid(j + 1, end - j - 1);
            j = close < 0 ? n : close + 1;
            const int semi = int(connectionString.indexOf(';', j));
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(connectionString.indexOf(';', j));
            const int end = semi < 0 ? n : semi;
            value = connectionString.mid(j, end - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // The first pair with the key wins.
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
}  // namespace

QString connectionStringValue(const QString& connectionString, const QString& key)
{
    // Every statement opens a connection with the same string and asks it
    // the same keys: the last few answers are kept.
    struct Known {
        QString string, key, value;
    };
    // Being thread_local, the cache needs no locking; its four slots are overwritten in turn by
    // next modulo 4.
    thread_local std::array<Known, 4> known;
    thread_local size_t next = 0;
    // Unused slots have a null key and never match.
    for (const Known& k : known)
        if (!k.key.isNull() && k.key == key && k.string == connectionString)
            return k.value;
    QString value = readConnectionStringValue(connectionString, key);
    known[next++ % known.size()] = {connectionString, key, value};
    return value;
}

std::unique_ptr<Connection> createConnection(const QString& connectionString)
{
    const QString driver = connectionStringValue(connectionString, QStringLiteral("Driver")).toLower();
    if (!driver.isEmpty()) {
        const auto it = drivers().constFind(driver);
        if (it != drivers().constEnd())
            return (*it)();
    }
    return createOdbcConnection();
}

}  // namespace db
