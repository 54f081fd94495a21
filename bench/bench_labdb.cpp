// A rack load (the rack-contents statement and reading its 20 rows) and a rack
// save (20 visual save statements) through dbModule on the embedded laboratory
// database, against the same SQL run on SQLite directly over one open
// connection with prepared statements.
#include "labdb/demoData.h"
#include "labdb/procedures.h"
#include "db/dbModule.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <ctime>
#include <memory>

namespace {

// Builds one laboratory database in a temporary directory and points dbModule at it; the
// directory, and the file in it, last as long as this object, which lab() keeps until the process
// ends.
struct Lab {
    QTemporaryDir dir;
    QString file;
    QString connection;
    Lab()
    {
        // The same file is opened by dbModule through the connection string and by Direct through
        // sqlite3_open_v2, so both sides of each comparison read the same rows.
        file = dir.filePath("bench.sqlite");
        // The returned connection string is kept and becomes dbModule's connection string only
        // after every row below is in place.
        connection = labdb::createEmptyDatabase(file);
        // Employee 1234 at LAB1 is the technician whom acquireText and saveText name.
        labdb::addEmployee(file, {1234, "LAB1", "bench", "Bench", "Tech", false, "Screening", "Technician", {}, false});
        // Rack 77, "RACK-0042", is the rack that loadText, acquireText and the direct statements
        // bind.
        labdb::addRack(file, {77, "RACK-0042", "LAB1", false});
        // Four more racks waiting, so that the rack list has several rows.
        for (int r = 1; r <= 4; ++r) {
            // The waiting racks are 78 to 81; arg(42 + r, 4, 10, '0') pads to four digits, so r =
            // 1 gives "RACK-0043" and r = 4 gives "RACK-0046". With RACK-0042 they make the five
            // rows that readRackList and cycleBodySqlite check for.
            labdb::addRack(file, {77 + r, QString("RACK-%1").arg(42 + r, 4, 10, QChar('0')), "LAB1", false});
            // Three samples per waiting rack: r = 2, p = 3 gives lab id 200023 and the eight-digit
            // number "00020023", received two hours ago, with one ready VISUAL entry.
            for (int p = 1; p <= 3; ++p)
                labdb::addSample(file, {200000 + 10 * r + p, QString("%1").arg(20000 + 10 * r + p, 8, 10, QChar('0')),
                                        "LAB1", 77 + r, p, "NORMAL", "HYD", "HYDRAULIC", {},
                                        QDateTime::currentDateTime().addSecs(-3600 * r), {{"VISUAL", 1, "READY", false}}});
        }
        // Twenty samples fill rack 77 at positions 1 to 20 with lab ids 123456 to 123475, the ids
        // the save benchmarks write. Positions 5, 10, 15 and 20 are RUSH. The fourth field of the
        // VISUAL entry is true at positions 3, 6, …, 18.
        for (int p = 1; p <= 20; ++p)
            labdb::addSample(file, {123455 + p, QString("%1").arg(12344 + p, 8, 10, QChar('0')), "LAB1", 77, p,
                                    p % 5 == 0 ? "RUSH" : "NORMAL", "HYD", "HYDRAULIC", {},
                                    QDateTime::currentDateTime().addSecs(-60 * p),
                                    {{"VISUAL", 1, "READY", p % 3 == 0}, {"SPAT", 1, "READY", false}}});
        // Set last, so that no dbModule statement reaches the file before it is complete.
        dbModule::Connection_String = connection;
    }
};

// Built on the first call; main calls it before any benchmark, so later calls cost only the
// static's guard.
Lab& lab()
{
    static Lab instance;
    return instance;
}

// The rack-contents call for RACK-0042 at the visual station; every reader of its answer expects
// 20 rows.
const char* const loadText = "exec labrack.dbo.outstanding_rackTests @rack_desc = 'RACK-0042', @test_group = 'VISUAL'";

// The rack list and the taking of the rack, as the visual station sends them.
const char* const listText = "labrack.dbo.outstanding_racks  @lab_code = 'LAB1' , @test_group = 'VISUAL' , @priority = null, "
                             "@spat = null, @visual = -1 , @test = 'N'";
// The same technician takes the same rack each time, so every iteration after the first takes a
// rack already held by 1234.
const char* const acquireText =
    "exec labrack.dbo.rack_acquisition_upd @rack_id = 77, @emp_num = 1234, @station = 'VISUAL', @action = 'GET'";

// One visual save for one lab id, with the same eight ratings that BM_RackSave_Sqlite binds,
// marked completed for run 1.
QString saveText(int labId)
{
    return QString("exec lab.dbo.tgrp_Visual_upd @labid = %1, @saveaction = 'UPDATE', @testgroup = 'VISUAL', @empnum = 1234, "
                   "@white_metal = 'NONE' , @babbitt = 'NONE' , @precipitate = 'VLITE' , @silt = 'NONE' , @debris = 'NONE' , "
                   "@dirt = 'NONE' , @appearance = 'NORML' , @odor = 'NORML' , @completed = 'Y', @runno = 1, @status_image = 0")
        .arg(labId);
}

// What the rack model reads of each row.
const char* const readColumns[] = {"POSITION", "DESIRED_WEIGHT", "STATUS", "PRIORITY", "RUN_NO", "WORK_ORDER_NO", "LAB_ID",
                                   "LAB_CODE", "COMPONENT_CODE", "COMPONENT_CATEGORY", "DOPICTURE", "PICTURE_REQUIRED",
                                   "RECEIVED_DATETIME"};

// Each benchmark's work of one iteration is a function of its own (named
// ...Body), so that callgrind can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*loadBody*' build/bench/bench_labdb --benchmark_filter=...
[[gnu::noinline]] void loadBody(benchmark::State& state)
{
    // Each call goes through dbModule's whole path for one statement, as the rack screen sends it.
    Recordset rs = dbModule::Get_Recordset(loadText, true);
    int rows = 0;
    // The row count advances with moveNext, so rows ends as the number of rows read before eof.
    for (; !rs.eof(); rs.moveNext(), ++rows)
        for (const char* c : readColumns)
            benchmark::DoNotOptimize(rs.field(c));
    // SkipWithError marks the run as failed instead of stopping the process.
    if (rows != 20)
        state.SkipWithError("rack load did not give 20 rows");
}

void BM_RackLoad_DbModule(benchmark::State& state)
{
    lab();
    for (auto _ : state)
        loadBody(state);
}

// What the rack chooser, the rack model and the taking of the rack read.
void readRackList(benchmark::State& state, Recordset& rs)
{
    // Only the two columns per row that the rack list uses are read, the same two that handRows
    // reads on the direct side.
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        benchmark::DoNotOptimize(rs.field("RACK_DESC"));
        benchmark::DoNotOptimize(rs.field("RACK_ID"));
    }
    if (rows != 5)
        state.SkipWithError("the rack list did not give 5 racks");
}

void readRackContents(benchmark::State& state, Recordset& rs)
{
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        // The rack-level columns are read from the first row only; the 13 per-position columns are
        // read from every row.
        if (rows == 0)
            for (const char* c : {"RACK_ID", "CURRENT_RACK_STATUS", "CURR_USER", "CURR_STATION"})
                benchmark::DoNotOptimize(rs.field(c));
        for (const char* c : readColumns)
            benchmark::DoNotOptimize(rs.field(c));
    }
    if (rows != 20)
        state.SkipWithError("rack load did not give 20 rows");
}

void readAcquisition(benchmark::State& state, Recordset& rs)
{
    // An empty answer and a nonzero ERROR both count as a failed taking.
    if (rs.eof() || rs.field("ERROR").toInt() != 0)
        state.SkipWithError("the rack was not taken");
    for (const char* c : {"CURR_USER", "CURR_STATION", "MESSAGE"})
        benchmark::DoNotOptimize(rs.field(c));
}

// A rack chosen at the visual station: the rack list, the rack's contents and
// the taking of the rack (the same technician takes it again each time).
[[gnu::noinline]] void cycleBody(benchmark::State& state)
{
    // The three statements go in the order the station sends them, and each answer is read before
    // the next statement is sent.
    Recordset list = dbModule::Get_Recordset(listText, true);
    readRackList(state, list);
    Recordset rack = dbModule::Get_Recordset(loadText, true);
    readRackContents(state, rack);
    Recordset taken = dbModule::Get_Recordset(acquireText, true);
    readAcquisition(state, taken);
}

void BM_RackCycle_DbModule(benchmark::State& state)
{
    lab();
    for (auto _ : state)
        cycleBody(state);
}

void BM_RackSave_DbModule(benchmark::State& state)
{
    lab();
    // The 20 statement texts are formatted before the timed loop, so string building is not
    // measured.
    QStringList texts;
    for (int p = 1; p <= 20; ++p)
        texts << saveText(123455 + p);
    for (auto _ : state) {
        for (const QString& text : texts) {
            // One statement per sample on rack 77; each iteration saves all 20 again.
            Recordset rs = dbModule::Get_Recordset(text, true);
            benchmark::DoNotOptimize(rs.field("LAB_STATUS"));
            benchmark::DoNotOptimize(rs.field("SAMPLE_PRIORITY"));
        }
    }
}

// ---- the same SQL on SQLite directly ----

int tsqlCompare(void*, int la, const void* a, int lb, const void* b)
{
    // Collation registered as "TSQL": compares bytes case-insensitively after dropping trailing
    // spaces. "abc  " against "ABC" trims to lengths 3 and 3, finds no differing byte and returns
    // 0. "ab" against "abc" returns 2 − 3 = −1.
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    while (la > 0 && pa[la - 1] == ' ')
        --la;
    while (lb > 0 && pb[lb - 1] == ' ')
        --lb;
    for (int i = 0; i < std::min(la, lb); ++i) {
        // tolower receives unsigned char values, which it accepts.
        const int ca = std::tolower(pa[i]), cb = std::tolower(pb[i]);
        if (ca != cb)
            return ca - cb;
    }
    return la - lb;
}

// A second, single-threaded connection to lab()'s file, set up so that the SQL the embedded driver
// runs also prepares and runs here.
struct Direct {
    sqlite3* db = nullptr;
    Direct()
    {
        sqlite3_open_v2(lab().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Without this collation, SQL that names TSQL fails to prepare.
        sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, tsqlCompare);
        // Journal mode, sync level and foreign-key checks are set on this connection.
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses while statements are unfinalized, so each benchmark finalizes its
    // statements before its Direct goes out of scope.
    ~Direct() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        // PERSISTENT tells SQLite that the statement will be reused many times; a prepare failure
        // throws with SQLite's message.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return s;
    }
};

// labdb's own rack-contents SQL, run here without the driver in between.
const char* const loadSql = labdb::detail::RackContentsSql;

// The rack-contents query again, for rack RACK-0042 at the visual station.
void bindRackLoad(sqlite3_stmt* s)
{
    // Reset before rebinding, since a stepped statement cannot be rebound; reset keeps earlier
    // bindings, and all three are set again anyway.
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, "RACK-0042", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "VISUAL", -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, 0);
}

[[gnu::noinline]] void loadBodySqlite(benchmark::State& state, sqlite3_stmt* s)
{
    bindRackLoad(s);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        // The first 13 columns, as many as readColumns names, read in SQLite's storage form: text
        // as a UTF-8 pointer and everything else as int64.
        for (int c = 0; c < 13; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
        }
    }
    if (rows != 20)
        state.SkipWithError("rack load did not give 20 rows");
}

void BM_RackLoad_Sqlite(benchmark::State& state)
{
    Direct d;
    sqlite3_stmt* s = d.prepare(loadSql);
    for (auto _ : state)
        loadBodySqlite(state, s);
    sqlite3_finalize(s);
}

// A column's value as the QVariant a Qt caller keeps: integers as int when
// they fit, text as QString.
QVariant variantAt(sqlite3_stmt* s, int c)
{
    // NULL gives an invalid QVariant. An integer that survives the round trip through int becomes
    // int: 123456 stays int, 5000000000 becomes qlonglong. Every other type goes through the text
    // form.
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const qlonglong value = sqlite3_column_int64(s, c);
        return value == int(value) ? QVariant(int(value)) : QVariant(value);
    }
    default:
        // The text pointer is fetched before the byte count, the order in which SQLite's count
        // matches that pointer.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c)));
    }
}

// The same, with every value of the 20 rows turned into the QVariant a Qt
// caller reads (what the recordset holds), to tell the cost of that form from
// the cost of the embedded database itself.
[[gnu::noinline]] void loadBodySqliteToVariants(benchmark::State& state, sqlite3_stmt* s)
{
    {
        bindRackLoad(s);
        // All columns are turned into QVariants, not only the 13 that loadBodySqlite reads.
        const int n = sqlite3_column_count(s);
        QList<QList<QVariant>> rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QList<QVariant> row;
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row << variantAt(s, c);
            rows << row;
        }
        benchmark::DoNotOptimize(rows);
        if (rows.size() != 20)
            state.SkipWithError("rack load did not give 20 rows");
    }
}

void BM_RackLoad_SqliteToVariants(benchmark::State& state)
{
    Direct d;
    sqlite3_stmt* s = d.prepare(loadSql);
    for (auto _ : state)
        loadBodySqliteToVariants(state, s);
    sqlite3_finalize(s);
}

// A caller of SQLite directly either reads the columns where SQLite keeps
// them (text as UTF-8 bytes) or turns every value into the QVariant a Qt
// caller keeps, as the recordset does.
template <bool AsVariants>
int handRows(sqlite3_stmt* s, int readCount)
{
    // readCount matters only on the byte path; the QVariant path keeps all n columns. kept stays
    // empty on the byte path.
    const int n = sqlite3_column_count(s);
    int rows = 0;
    QList<QList<QVariant>> kept;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        if constexpr (AsVariants) {
            QList<QVariant> row;
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row << variantAt(s, c);
            kept << row;
        } else {
            for (int c = 0; c < std::min(n, readCount); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            }
        }
    }
    benchmark::DoNotOptimize(kept);
    // Reset at the end, so the caller can rebind and step again; the return value is the number of
    // rows stepped.
    sqlite3_reset(s);
    return rows;
}

// "yyyy-MM-dd HH:mm:ss" of the local time, as the stand-in stamps a taking.
QByteArray stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r writes into the local tm instead of shared storage.
    localtime_r(&now, &local);
    char text[32];
    // strftime returns the characters written without the terminator; the 19-character stamp fits
    // the 32-byte buffer.
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return QByteArray(text, qsizetype(n));
}

// The same three statements' SQL, with the steps of the taking the stand-in
// runs in one transaction: the holder read, the rack taken, the answer row
// (error 0, holder, station and the message) made.  range(0) 1: every value as
// QVariant.
struct CycleStatements {
    // Prepared once in BM_RackCycle_Sqlite and reused by every iteration.
    sqlite3_stmt *list, *load, *begin, *commit, *holder, *take;
};

[[gnu::noinline]] void cycleBodySqlite(benchmark::State& state, const CycleStatements& st, bool asVariants)
{
    auto [list, load, begin, commit, holder, take] = st;
    {
        // Lab code, test group, a null priority and 0, matching the parameters that listText
        // sends.
        sqlite3_bind_text(list, 1, "LAB1", -1, SQLITE_STATIC);
        sqlite3_bind_text(list, 2, "VISUAL", -1, SQLITE_STATIC);
        sqlite3_bind_null(list, 3);
        sqlite3_bind_int(list, 4, 0);
        if ((asVariants ? handRows<true>(list, 2) : handRows<false>(list, 2)) != 5)
            state.SkipWithError("the rack list did not give 5 racks");
        bindRackLoad(load);
        // The first 18 columns of each of the 20 contents rows are read.
        if ((asVariants ? handRows<true>(load, 18) : handRows<false>(load, 18)) != 20)
            state.SkipWithError("rack load did not give 20 rows");

        // BEGIN IMMEDIATE takes the write lock at once, so the holder read and the taking share
        // one transaction.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        // The holder read for rack 77 must give exactly one row, of which three columns are read.
        sqlite3_bind_int(holder, 1, 77);
        if ((asVariants ? handRows<true>(holder, 3) : handRows<false>(holder, 3)) != 1)
            state.SkipWithError("no rack 77");
        // The stamp is made inside the timed body, as each taking needs the current time.
        const QByteArray now = stamp();
        sqlite3_bind_int(take, 1, 1234);
        sqlite3_bind_text(take, 2, "VISUAL", -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the stamp's bytes.
        sqlite3_bind_text(take, 3, now.constData(), int(now.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(take, 4, 77);
        // The taking is an UPDATE, so success is SQLITE_DONE, not a row.
        if (sqlite3_step(take) != SQLITE_DONE)
            state.SkipWithError("the rack was not taken");
        sqlite3_reset(take);
        sqlite3_step(commit);
        sqlite3_reset(commit);
        // The answer row's message, here "Rack RACK-0042 acquired by 1234 (VISUAL)"; it is built
        // on both paths so that both pay for it.
        const QString message = QStringLiteral("Rack %1 acquired by %2 (%3)").arg(QStringLiteral("RACK-0042")).arg(1234).arg(QStringLiteral("VISUAL"));
        if (asVariants) {
            // Error 0, holder, station and message, as the four values of the answer row.
            QList<QVariant> answer{0, 1234, QStringLiteral("VISUAL"), message};
            benchmark::DoNotOptimize(answer);
        } else {
            benchmark::DoNotOptimize(message);
        }
    }
}

void BM_RackCycle_Sqlite(benchmark::State& state)
{
    Direct d;
    const CycleStatements st{d.prepare(labdb::detail::OutstandingRacksSql), d.prepare(loadSql), d.prepare("BEGIN IMMEDIATE"),
                             d.prepare("COMMIT"), d.prepare(labdb::detail::RackHolderSql), d.prepare(labdb::detail::RackTakeSql)};
    // Arg 0 reads the columns as bytes; Arg 1 turns every value into a QVariant.
    for (auto _ : state)
        cycleBodySqlite(state, st, state.range(0) == 1);
    // All six are finalized before d closes the connection.
    for (sqlite3_stmt* s : {st.list, st.load, st.begin, st.commit, st.holder, st.take})
        sqlite3_finalize(s);
}

// Runs the 20 saves as separate transactions, one per sample, with each step of the save as its
// own prepared statement.
void BM_RackSave_Sqlite(benchmark::State& state)
{
    Direct d;
    sqlite3_stmt* begin = d.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = d.prepare("COMMIT");
    sqlite3_stmt* exists = d.prepare("SELECT lab_id FROM sample WHERE lab_id = ?1");
    // Makes sure the sample has a screen_result row for the UPDATEs to touch; from the second
    // iteration on, the row exists and nothing is inserted.
    sqlite3_stmt* ensure = d.prepare("INSERT OR IGNORE INTO screen_result (lab_id) VALUES (?1)");
    // coalesce keeps a stored rating wherever the bound value is NULL; here all eight are bound
    // non-null.
    sqlite3_stmt* store = d.prepare(
        "UPDATE screen_result SET white_metal = coalesce(?1, white_metal), babbitt = coalesce(?2, babbitt), "
        "precipitate = coalesce(?3, precipitate), silt = coalesce(?4, silt), debris = coalesce(?5, debris), "
        "dirt = coalesce(?6, dirt), appearance = coalesce(?7, appearance), odor = coalesce(?8, odor), "
        "visual_emp_num = coalesce(?9, visual_emp_num), visual_date = ?10 WHERE lab_id = ?11");
    sqlite3_stmt* image = d.prepare("UPDATE screen_result SET status_image = ?1 WHERE lab_id = ?2");
    // status_visual becomes 0 only when all eight ratings are present, otherwise −1.
    sqlite3_stmt* group = d.prepare(
        "UPDATE screen_result SET status_visual = CASE WHEN white_metal IS NOT NULL AND babbitt IS NOT NULL AND "
        "precipitate IS NOT NULL AND silt IS NOT NULL AND debris IS NOT NULL AND dirt IS NOT NULL AND appearance IS NOT NULL "
        "AND odor IS NOT NULL THEN 0 ELSE -1 END WHERE lab_id = ?1");
    // Gives 1 when the visual ratings are complete and the image status is 0 or NULL.
    sqlite3_stmt* complete = d.prepare(
        "SELECT status_visual = 0 AND coalesce(status_image, 0) = 0 FROM screen_result WHERE lab_id = ?1");
    // Prefers the row whose run_no equals ?3, and otherwise the highest run.
    sqlite3_stmt* run = d.prepare("SELECT run_no FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                                  "ORDER BY (run_no = ?3) DESC, run_no DESC LIMIT 1");
    // Touches only rows not yet DONE; once an iteration has finished a sample, later iterations
    // change nothing here.
    sqlite3_stmt* finish = d.prepare("UPDATE lab_tracking SET status = 'DONE', date_completed = ?1, emp_num = ?2 "
                                     "WHERE lab_id = ?3 AND test_group = ?4 AND run_no = ?5 AND status <> 'DONE'");
    sqlite3_stmt* status = d.prepare("SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                                     "ORDER BY (run_no = ?3) DESC, run_no DESC LIMIT 1");
    sqlite3_stmt* priority = d.prepare("SELECT priority FROM sample WHERE lab_id = ?1");
    // Steps and resets at once, for statements whose columns are not read; statements whose
    // columns are read are reset only after the read, because reset drops the current row.
    auto step = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    };
    // The order of store's parameters 1 to 8, with the same values as saveText.
    const char* ratings[] = {"NONE", "NONE", "VLITE", "NONE", "NONE", "NONE", "NORML", "NORML"};
    for (auto _ : state) {
        for (int p = 1; p <= 20; ++p) {
            const int labId = 123455 + p;
            const QByteArray now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
            step(begin);
            sqlite3_bind_int(exists, 1, labId);
            step(exists);
            sqlite3_bind_int(ensure, 1, labId);
            step(ensure);
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(store, i + 1, ratings[i], -1, SQLITE_STATIC);
            sqlite3_bind_int(store, 9, 1234);
            sqlite3_bind_text(store, 10, now.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(store, 11, labId);
            step(store);
            sqlite3_bind_int(image, 1, 0);
            sqlite3_bind_int(image, 2, labId);
            step(image);
            sqlite3_bind_int(group, 1, labId);
            step(group);
            sqlite3_bind_int(complete, 1, labId);
            sqlite3_step(complete);
            // A sample is treated as done only when the completeness query returns 1.
            const bool done = sqlite3_column_int(complete, 0) == 1;
            sqlite3_reset(complete);
            if (done) {
                sqlite3_bind_int(run, 1, labId);
                sqlite3_bind_text(run, 2, "VISUAL", -1, SQLITE_STATIC);
                sqlite3_bind_int(run, 3, 1);
                sqlite3_step(run);
                const int runNo = sqlite3_column_int(run, 0);
                sqlite3_reset(run);
                sqlite3_bind_text(finish, 1, now.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(finish, 2, 1234);
                sqlite3_bind_int(finish, 3, labId);
                sqlite3_bind_text(finish, 4, "VISUAL", -1, SQLITE_STATIC);
                sqlite3_bind_int(finish, 5, runNo);
                step(finish);
            }
            sqlite3_bind_int(status, 1, labId);
            sqlite3_bind_text(status, 2, "VISUAL", -1, SQLITE_STATIC);
            sqlite3_bind_int(status, 3, 1);
            sqlite3_step(status);
            benchmark::DoNotOptimize(sqlite3_column_text(status, 0));
            sqlite3_reset(status);
            sqlite3_bind_int(priority, 1, labId);
            sqlite3_step(priority);
            benchmark::DoNotOptimize(sqlite3_column_text(priority, 0));
            sqlite3_reset(priority);
            step(commit);
        }
    }
    // Every one of the twelve statements is finalized before Direct closes.
    for (sqlite3_stmt* s : {begin, commit, exists, ensure, store, image, group, complete, run, finish, status, priority})
        sqlite3_finalize(s);
}

}  // namespace

BENCHMARK(BM_RackLoad_DbModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RackLoad_Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RackLoad_SqliteToVariants)->Unit(benchmark::kMicrosecond);
// The dbModule cycle runs once; its direct twin, below, runs for both Arg values.
BENCHMARK(BM_RackCycle_DbModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RackCycle_Sqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RackSave_DbModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RackSave_Sqlite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // A QCoreApplication exists before any Qt call that dbModule makes.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The laboratory is built, and each statement sent once (the handle opened,
    // its statements prepared), before any benchmark, so that a profile of one
    // holds none of it.
    lab();
    // One round of the three cycle statements before the timing, so that opening the handle and
    // first preparation fall outside every measurement.
    for (const char* text : {listText, loadText, acquireText})
        dbModule::Get_Recordset(text, true);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
