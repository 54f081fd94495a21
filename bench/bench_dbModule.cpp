// One short statement through dbModule over the SQLite ODBC driver: a new
// connection per statement, as the program does, against one connection
// reused, with the driver manager's pooling and without, side by side in one
// run.  unixODBC pools only drivers whose entry carries a CPTimeout, so the
// driver list of this run names the SQLite ODBC driver twice: "SQLite3" is
// pooled, "SQLite3 Unpooled" is not.  Every benchmark has a database of its
// own and reads the same row by the same statement text.
#include "db/dbModule.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

namespace {

QString databaseString(const QTemporaryDir& dir, bool pooled)
{
    return QStringLiteral("Driver=%1;Database=%2;")
        .arg(pooled ? QStringLiteral("SQLite3") : QStringLiteral("SQLite3 Unpooled"), dir.filePath("bench.sqlite"));
}

void prepare(const QString& connectionString)
{
    dbModule::Connection_String = connectionString;
    dbModule::Execute_SQL("create table if not exists t (id integer primary key, name text)", true);
    dbModule::Execute_SQL("insert or replace into t values (1, 'RACK-0042')", true);
}

const QString statement = QStringLiteral("select name from t where id = 1");

void BM_ConnectionPerStatement(benchmark::State& state, bool pooled)
{
    QTemporaryDir dir;
    prepare(databaseString(dir, pooled));
    for (auto _ : state) {
        Recordset rs = dbModule::Get_Recordset(statement, true);
        benchmark::DoNotOptimize(rs.field("NAME"));
    }
}

void BM_ReusedConnection(benchmark::State& state, bool pooled)
{
    QTemporaryDir dir;
    prepare(databaseString(dir, pooled));
    auto connection = db::createOdbcConnection();
    connection->setCommandTimeout(dbModule::Command_Timeout);
    connection->setConnectionTimeout(dbModule::Connection_Timeout);
    connection->open(dbModule::Connection_String);
    for (auto _ : state) {
        auto result = connection->execute(statement);
        benchmark::DoNotOptimize(result.rows.field("NAME"));
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ConnectionPerStatement, pooled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReusedConnection, pooled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReusedConnection, unpooled, false)->Unit(benchmark::kMicrosecond);

namespace {
// Writes the driver list and points the driver manager at it before the
// first ODBC call: pooling is read once per process.
void chooseDriverList(const QTemporaryDir& dir)
{
    QFile list(dir.filePath("odbcinst.ini"));
    list.open(QIODevice::WriteOnly);
    list.write("[ODBC]\nPooling=Yes\n\n"
               "[SQLite3]\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\nCPTimeout=120\n\n"
               "[SQLite3 Unpooled]\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n");
    list.close();
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir driverList;
    chooseDriverList(driverList);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
