// One short statement through dbModule over the SQLite ODBC driver: a new
// connection per statement, as the program does, against one connection
// reused.  unixODBC pools only drivers that carry a CPTimeout, and pooling is
// decided once per process, so the program runs either way:
//   bench_dbModule --pooling=on    (the default)
//   bench_dbModule --pooling=off
// Each run points the driver manager at a driver list of its own.
#include "db/dbModule.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <vector>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

namespace {

QString databaseString(const QTemporaryDir& dir)
{
    return "Driver=SQLite3;Database=" + dir.filePath("bench.sqlite") + ";";
}

void prepare(const QString& connectionString)
{
    dbModule::Connection_String = connectionString;
    dbModule::Execute_SQL("create table if not exists t (id integer primary key, name text)", true);
    dbModule::Execute_SQL("insert or replace into t values (1, 'RACK-0042')", true);
}

const QString statement = QStringLiteral("select name from t where id = 1");

void BM_ConnectionPerStatement(benchmark::State& state)
{
    QTemporaryDir dir;
    prepare(databaseString(dir));
    for (auto _ : state) {
        Recordset rs = dbModule::Get_Recordset(statement, true);
        benchmark::DoNotOptimize(rs.field("NAME"));
    }
}

void BM_ReusedConnection(benchmark::State& state)
{
    QTemporaryDir dir;
    prepare(databaseString(dir));
    auto connection = db::createOdbcConnection();
    connection->setCommandTimeout(dbModule::Command_Timeout);
    connection->open(dbModule::Connection_String);
    for (auto _ : state) {
        auto result = connection->execute(statement);
        benchmark::DoNotOptimize(result.rows.field("NAME"));
    }
}

}  // namespace

BENCHMARK(BM_ConnectionPerStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusedConnection)->Unit(benchmark::kMicrosecond);

namespace {
// Writes a driver list for the SQLite ODBC driver, pooled or not, and points
// the driver manager at it before the first ODBC call.
void chooseDriverList(const QTemporaryDir& dir, bool pooling)
{
    QFile list(dir.filePath("odbcinst.ini"));
    list.open(QIODevice::WriteOnly);
    list.write(QByteArray("[ODBC]\nPooling=") + (pooling ? "Yes" : "No") +
               "\n\n[SQLite3]\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n" +
               (pooling ? "CPTimeout=120\n" : ""));
    list.close();
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool pooling = true;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pooling=off") == 0)
            pooling = false;
        else if (std::strcmp(argv[i], "--pooling=on") != 0)
            rest.push_back(argv[i]);
    }
    argc = int(rest.size());
    argv = rest.data();
    QTemporaryDir driverList;
    chooseDriverList(driverList, pooling);
    std::printf("driver manager pooling: %s\n", pooling ? "on" : "off");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
