// One short statement through dbModule over the SQLite ODBC driver: a new
// connection per statement with the driver manager's pooling on, and a new
// connection per statement without pooling, against one connection reused.
#include "station/dbModule.h"
#include <QCoreApplication>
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
