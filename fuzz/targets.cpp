#include "fuzz/targets.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "labdb/faults.h"
#include "labdb/statementReader.h"
#include "db/dbModule.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace fuzz {

namespace {

[[noreturn]] void broken(const QString& what, const QString& text)
{
    throw std::logic_error((what + QStringLiteral(" -- statement: ") + text).toStdString());
}

QString textOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The SQL outside its quoted identifiers ("name", where a bracketed name of
// the statement went, its own double quotes doubled).
QString outsideIdentifiers(const QString& sql)
{
    QString out;
    bool inName = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('"'))
            inName = !inName;   // a doubled quote leaves and enters again
        else if (!inName)
            out += c;
    }
    return out;
}

// A rewritten statement must hand every literal to SQLite as a bound value:
// no quote (but for the one literal the reader writes itself, the ready
// status inside the outstanding-tests function), no statement separator, and
// one value per place.
void checkRewritten(const labdb::detail::SqlText& sql, const QString& text)
{
    QString own = outsideIdentifiers(sql.sql);
    own.remove(QStringLiteral("t.status = 'READY'"));
    if (own.contains(QLatin1Char('\'')))
        broken(QStringLiteral("a literal reached SQLite inside the SQL text: ") + sql.sql, text);
    if (own.contains(QLatin1Char(';')))
        broken(QStringLiteral("a second statement reached SQLite: ") + sql.sql, text);
    static const QRegularExpression place(QStringLiteral("\\?(\\d+)"));
    int highest = 0;
    for (auto it = place.globalMatch(own); it.hasNext();)
        highest = std::max(highest, it.next().captured(1).toInt());
    if (highest != sql.values.size())
        broken(QStringLiteral("places and values differ in number: ") + sql.sql, text);
}

struct Laboratory {
    QTemporaryDir dir;
    Laboratory()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the fuzzed laboratory");
        labdb::registerEmbeddedDriver();
        dbModule::Connection_String = labdb::createDemoDatabase(dir.filePath(QStringLiteral("fuzz.sqlite")));
    }
};

}  // namespace

void readStatementOnce(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    try {
        const labdb::detail::Statement statement = labdb::detail::readStatement(text);
        if (!statement.isCall)
            checkRewritten(statement.sql, text);
        else if (statement.call.name.isEmpty())
            broken(QStringLiteral("a call without a procedure name"), text);
    } catch (const labdb::detail::StatementError&) {
        // Refused like the server refuses it: the expected answer to most texts.
    }
}

void runEmbeddedOnce(const std::uint8_t* data, std::size_t size)
{
    static Laboratory laboratory;
    static unsigned count = 0;
    const QString text = textOf(data, size);
    labdb::Faults::clear();
    labdb::clearStatementLog();
    try {
        dbModule::Get_Recordset(text, false);
    } catch (const db::ConnectionError& e) {
        broken(QStringLiteral("the connection could not be opened: ") + QString::fromLocal8Bit(e.what()), text);
    }
    for (const QString& received : labdb::statementLog())
        if (received != text)
            broken(QStringLiteral("the database received another text: ") + received, text);
    // Whatever the text did, the database still answers the program.
    if (++count % 32 == 0) {
        Recordset probe = dbModule::Get_Recordset(
            QStringLiteral("SELECT * FROM   labrack.dbo.Lab_Software (nolock) WHERE  name = 'BenchApp' "), false);
        if (!probe.isOpen() || probe.rowCount() != 1)
            broken(QStringLiteral("the database stopped answering after this text"), text);
    }
}

}  // namespace fuzz
