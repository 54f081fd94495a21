// Text through dbModule over Debian's SQLite ODBC driver with the driver
// manager's pooling on.  The driver takes narrow text, so the driver manager
// converts every statement and every value between UTF-16 and UTF-8; a
// connection that lost those conversions stores "ü" as the single byte FC.
// Whether a statement runs on a connection the pool handed back or on one
// opened just then must not show in the stored text.
//
// Pooling is read once per process, so this program has a driver list of its
// own, written before the first ODBC call.
#include "db/dbModule.h"
#include "support/testSeams.h"
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <clocale>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The driver list of this program: the SQLite ODBC driver, pooled with an
// idle connection kept for one second, and the same driver without pooling.
class PooledDriverList : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QFile list(dir_.filePath("odbcinst.ini"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[ODBC]\nPooling=Yes\n\n"
                   "[SQLite3 Pooled]\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\nCPTimeout=1\n\n"
                   "[SQLite3 Unpooled]\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n");
        list.close();
        qputenv("ODBCSYSINI", QFile::encodeName(dir_.path()));
        // The driver manager hands the driver text in the locale's character
        // set; the bench runs under a UTF-8 locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }

private:
    QTemporaryDir dir_;
};

[[maybe_unused]] ::testing::Environment* const driverList =
    ::testing::AddGlobalTestEnvironment(new PooledDriverList);

const QString text = QString::fromUtf8("Grünschlamm µ° O'Hara");
const char* const textHex = "4772C3BC6E7363686C616D6D20C2B5C2B0204F2748617261";

QString quoted(const QString& value)
{
    return "'" + QString(value).replace("'", "''") + "'";
}

// A connection string of its own for every use: the pool has no connection
// for it yet, so the connection opened for it is new.  (The driver's busy
// time-out varies, the database stays the same.)
QString unpooledString(const QString& database)
{
    static int next = 1000;
    return QStringLiteral("Driver=SQLite3 Pooled;Database=%1;Timeout=%2;").arg(database).arg(next++);
}

// How a case brings about a new connection for the statement it runs;
// `database` is the case's database file, `connectionString` the one the
// case's other statements use.
using Situation = std::function<void(const QString& database, const QString& connectionString,
                                     const std::function<void()>& statement)>;

struct TextCase {
    const char* name;
    Situation situation;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase textCases[] = {
    {"FirstStatementOnANewConnection",
     [](const QString& database, const QString&, const std::function<void()>& statement) {
         dbModule::Connection_String = unpooledString(database);
         statement();
     }},
    {"AfterTheConnectionWasIdleLongerThanCPTimeout",
     [](const QString&, const QString& connectionString, const std::function<void()>& statement) {
         dbModule::Connection_String = connectionString;
         ASSERT_TRUE(dbModule::Execute_SQL("select 1", true));  // a connection now idle in the pool
         // The pool stamps a connection it takes back with the second it
         // expires (now + CPTimeout) and closes it once a later second has
         // begun: two second boundaries after the return are enough.
         const std::time_t returned = std::time(nullptr);
         while (std::time(nullptr) < returned + 2)
             QThread::msleep(20);
         statement();
     }},
    {"WhileAnotherConnectionIsOpen",
     [](const QString&, const QString& connectionString, const std::function<void()>& statement) {
         dbModule::Connection_String = connectionString;
         ASSERT_TRUE(dbModule::Execute_SQL("select 1", true));
         // Holds the pool's one connection, so the statement needs a new one.
         auto held = db::createConnection(connectionString);
         held->open(connectionString);
         statement();
         ASSERT_TRUE(held->execute("select 1").ok);
     }},
    {"WithoutPooling",
     [](const QString& database, const QString&, const std::function<void()>& statement) {
         dbModule::Connection_String = QStringLiteral("Driver=SQLite3 Unpooled;Database=%1;").arg(database);
         statement();
     }},
};

class NonAsciiText : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(seams.dir.isValid());
        database = seams.dir.filePath("text.sqlite");
        connectionString = QStringLiteral("Driver=SQLite3 Pooled;Database=%1;").arg(database);
    }

    // What the table holds, read as bytes so that no conversion can hide a
    // fault of the storing one.
    std::string storedHex()
    {
        dbModule::Connection_String = connectionString;
        Recordset rs = dbModule::Get_Recordset("select hex(name) as stored from note", true);
        EXPECT_TRUE(rs.isOpen());
        return rs.isOpen() && !rs.eof() ? rs.field("STORED").toString().toStdString() : std::string();
    }

    TestSeams seams;
    RecordingUserInterface& screen = seams.recordScreen();
    QString database;
    QString connectionString;
};

TEST_P(NonAsciiText, IsStoredAndReadBackUnchanged)
{
    const TextCase& c = GetParam();

    // Stored by a statement on a new connection: the table is made by it too,
    // so that it is that connection's first statement.
    c.situation(database, connectionString, [&] {
        ASSERT_TRUE(dbModule::Execute_SQL("create table note as select " + quoted(text) + " as name", true));
    });
    EXPECT_EQ(storedHex(), textHex);

    // Read back by a statement on a new connection.
    QString read;
    c.situation(database, connectionString, [&] {
        Recordset rs = dbModule::Get_Recordset("select name from note", true);
        ASSERT_TRUE(rs.isOpen());
        ASSERT_FALSE(rs.eof());
        read = rs.field("NAME").toString();
    });
    EXPECT_EQ(read.toStdString(), text.toStdString());
    EXPECT_TRUE(screen.alerts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Odbc, NonAsciiText, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
