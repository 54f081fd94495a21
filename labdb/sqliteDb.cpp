/*
 * Wraps one SQLite connection for the laboratory database and the helpers around it. The
 * constructor registers a case-insensitive, blank-trimming collation named TSQL and a few SQL
 * functions, then turns on foreign keys and WAL. Statements are prepared once per SQL text and
 * cached per handle. Values are bound from QVariants, stepped, and read back as QVariants, with
 * DATETIME columns turned into local QDateTimes. SQL handed in by the program goes through an
 * authorizer that limits it to the database's own tables and views and to listed functions. A
 * mutex-guarded pool keeps idle handles per file, and a generation count per file retires handles
 * opened on a replaced file; salted PBKDF2 hashing and a local time stamp complete the file.
 */
#include "labdb/sqliteDb.h"
#include "labdb/pbkdf2.h"
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>
#include <mutex>
#include <sqlite3.h>

namespace labdb::detail {

namespace {

// SQL Server's default collation: case-insensitive, trailing blanks ignored.
int compareTsql(void*, int lenA, const void* a, int lenB, const void* b)
{
    // The bytes are read as unsigned, so a UTF-8 lead byte such as 0xC3 counts as 195 and is not
    // negative.
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    // Trailing blanks are dropped first, so 'ab ' has length 2 and equals 'ab'.
    while (lenA > 0 && pa[lenA - 1] == ' ')
        --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ')
        --lenB;
    // A single byte of 0x80 or more in either text sends both texts to the Unicode comparison.
    // Pure ASCII takes the byte loop below, which folds only A to Z.
    bool ascii = true;
    for (int i = 0; i < lenA && ascii; ++i)
        ascii = pa[i] < 0x80;
    for (int i = 0; i < lenB && ascii; ++i)
        ascii = pb[i] < 0x80;
    // Both texts are decoded from UTF-8 and compared case-insensitively by Qt. Only the sign of
    // the result matters to SQLite.
    if (!ascii) {
        const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(pa), lenA);
        const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(pb), lenB);
        return sa.compare(sb, Qt::CaseInsensitive);
    }
    // Only the common prefix is compared. If it matches, the shorter text sorts first: 'ab'
    // against 'abc' gives 2 - 3 = -1.
    const int n = std::min(lenA, lenB);
    for (int i = 0; i < n; ++i) {
        int ca = pa[i], cb = pb[i];
        // Adding 32 lowers ASCII capitals ('A' 65 becomes 'a' 97). 'B' against 'a' compares 98
        // with 97 and returns 1.
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca - cb;
    }
    return lenA - lenB;
}

// SQLite converts a number argument to its text form. The text is fetched before the byte count,
// as SQLite needs, so the count matches the converted text.
QString textArg(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

// charindex(needle, haystack [, start]): 1-based place, 0 when absent, Null on
// a Null argument; case-insensitive like the collation.
void charindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A Null in any argument, the start position included, gives Null before anything is read.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QString needle = textArg(argv[0]);
    const QString haystack = textArg(argv[1]);
    qsizetype from = 0;
    // The 1-based start becomes a 0-based index clamped at 0. charindex('b', 'abcb', 3) searches
    // from index 2, finds index 3 and returns 4; a start of 0 or less searches the whole text.
    if (argc > 2)
        from = std::max<qsizetype>(0, sqlite3_value_int64(argv[2]) - 1);
    // An empty needle answers 0, not a match at 1.
    if (needle.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Positions count QString characters (UTF-16 units), not UTF-8 bytes.
    const qsizetype at = haystack.indexOf(needle, from, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// isNumeric(x): 1 for a number or a text that reads as one, else 0.
void isNumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Integer and float values are numeric without any parsing, and Null is not numeric.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, 1);
        return;
    case SQLITE_NULL:
        sqlite3_result_int(ctx, 0);
        return;
    default:
        break;
    }
    // Text and blobs are read as text and trimmed, and must parse wholly as a double. ' 12.5 '
    // gives 1, '12a' gives 0, and a blank text gives 0.
    const QString text = textArg(argv[0]).trimmed();
    bool ok = false;
    text.toDouble(&ok);
    sqlite3_result_int(ctx, ok && !text.isEmpty() ? 1 : 0);
}

// get_batchfile_directory(instrument, group): the instrument's batch-file
// folder, the empty text when none is configured.
void batchfileDirectoryFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The query runs on the connection that called the function, so it sees that connection's own
    // open transaction.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* stmt = nullptr;
    // Only the raw handle is available here, so the statement is prepared on every call and
    // finalized at the end instead of using the Db cache.
    const char* sql = "SELECT batchfile_location FROM instrument WHERE instrument_id = ?1 AND test_group = ?2";
    // A failed prepare makes the calling SQL expression fail with SQLite's message.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(stmt, 1, argv[0]);
    sqlite3_bind_value(stmt, 2, argv[1]);
    // Only the first matching row is used. A missing row or a Null location gives the empty text.
    // SQLITE_TRANSIENT copies the column text before finalize frees it.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            sqlite3_column_bytes(stmt, 0), SQLITE_TRANSIENT);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    sqlite3_finalize(stmt);
}

}  // namespace

// Every name column uses the TSQL collation, so comparisons and UNIQUE constraints ignore case:
// rack descriptions 'R1' and 'r1' conflict. Columns declared DATETIME are the ones readRows turns
// into QDateTime. The schema can only be run on a handle that has registered TSQL, as a Db does.
const char* const SchemaSql = R"SQL(
CREATE TABLE employee (
  emp_num       INTEGER PRIMARY KEY CHECK (emp_num BETWEEN 1 AND 32767),
  lab_code      TEXT    NOT NULL COLLATE TSQL,
  password_hash TEXT,
  first_name    TEXT    NOT NULL COLLATE TSQL,
  last_name     TEXT    NOT NULL COLLATE TSQL,
  is_admin      INTEGER NOT NULL DEFAULT 0 CHECK (is_admin IN (0,1)),
  func_group    TEXT    NOT NULL DEFAULT '' COLLATE TSQL,
  job_desc      TEXT    NOT NULL DEFAULT '' COLLATE TSQL,
  supervisor_id INTEGER REFERENCES employee(emp_num),
  dismissed     TEXT    NOT NULL DEFAULT 'N' COLLATE TSQL CHECK (dismissed IN ('N','Y'))
);
CREATE VIEW view_employees AS
  SELECT emp_num, lab_code, first_name, last_name,
         first_name || ' ' || last_name AS full_name,
         func_group, job_desc, supervisor_id, dismissed, is_admin
  FROM employee;

CREATE TABLE documents (
  DOC_ID     TEXT NOT NULL COLLATE TSQL,
  DOC_TYPE   TEXT COLLATE TSQL,
  Title      TEXT COLLATE TSQL,
  Test_Group TEXT NOT NULL DEFAULT '' COLLATE TSQL
);

CREATE TABLE rack (
  rack_id      INTEGER PRIMARY KEY,
  rack_desc    TEXT NOT NULL UNIQUE COLLATE TSQL CHECK (rack_desc = trim(rack_desc) AND rack_desc <> ''),
  lab_code     TEXT NOT NULL COLLATE TSQL,
  rack_status  TEXT COLLATE TSQL,
  curr_user    INTEGER,
  curr_station TEXT COLLATE TSQL,
  acquired_at  DATETIME,
  is_test      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE sample (
  lab_id             INTEGER PRIMARY KEY CHECK (lab_id > 0),
  lab_number         TEXT NOT NULL UNIQUE
                     CHECK (length(lab_number) = 8 AND lab_number NOT GLOB '*[^0-9]*'),
  lab_code           TEXT NOT NULL COLLATE TSQL,
  rack_id            INTEGER REFERENCES rack(rack_id),
  position           INTEGER CHECK (position BETWEEN 1 AND 20),
  priority           TEXT NOT NULL DEFAULT 'NORMAL' COLLATE TSQL,
  component_code     TEXT NOT NULL DEFAULT '',
  component_category TEXT NOT NULL DEFAULT '',
  desired_weight     TEXT,
  received_datetime  DATETIME,
  UNIQUE (rack_id, position)
);
CREATE INDEX sample_rack ON sample(rack_id, position);

CREATE TABLE lab_tracking (
  lab_id         INTEGER NOT NULL REFERENCES sample(lab_id),
  test_group     TEXT    NOT NULL COLLATE TSQL,
  run_no         INTEGER NOT NULL DEFAULT 1 CHECK (run_no BETWEEN 0 AND 32767),
  status         TEXT    NOT NULL DEFAULT 'READY' COLLATE TSQL CHECK (status IN ('READY','PENDING','DONE')),
  do_picture     INTEGER NOT NULL DEFAULT 0,
  class          TEXT COLLATE TSQL,
  comments       TEXT,
  weight         TEXT,
  emp_num        INTEGER,
  date_added     DATETIME,
  date_completed DATETIME,
  PRIMARY KEY (lab_id, test_group, run_no)
);

CREATE TABLE screen_result (
  lab_id        INTEGER PRIMARY KEY REFERENCES sample(lab_id),
  appearance TEXT, odor TEXT, white_metal TEXT, babbitt TEXT, precipitate TEXT,
  silt TEXT, debris TEXT, dirt TEXT, h2o_free TEXT, h2o_emul TEXT,
  status_visual INTEGER, status_spat INTEGER, status_image INTEGER,
  visual_emp_num INTEGER, visual_date DATETIME, spat_emp_num INTEGER, spat_date DATETIME
);

CREATE TABLE Lab_Software (
  SOFTWARE_ID INTEGER PRIMARY KEY,
  name        TEXT NOT NULL UNIQUE COLLATE TSQL
);
CREATE TABLE Lab_Software_Settings (
  SOFTWARE_ID INTEGER NOT NULL REFERENCES Lab_Software(SOFTWARE_ID),
  SETTING     TEXT COLLATE TSQL,
  DESCRIPTION TEXT,
  VALUE       TEXT,
  TYPE        TEXT
);

CREATE TABLE testgroup_kf          (lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL, weight TEXT, date_completed DATETIME, PRIMARY KEY (lab_id, run_no));
CREATE TABLE testgroup_tanman      (lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL, weight TEXT, date_completed DATETIME, PRIMARY KEY (lab_id, run_no));
CREATE TABLE testgroup_tanauto     (lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL, weight TEXT, date_completed DATETIME, PRIMARY KEY (lab_id, run_no));
CREATE TABLE testgroup_tbn         (lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL, weight TEXT, date_completed DATETIME, PRIMARY KEY (lab_id, run_no));
CREATE TABLE testgroup_SpecGravity (lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL, weight TEXT, date_completed DATETIME, PRIMARY KEY (lab_id, run_no));

CREATE TABLE pc_result (
  pc_id INTEGER PRIMARY KEY, lab_id INTEGER NOT NULL, run_no INTEGER NOT NULL,
  instrument_id TEXT, file_name TEXT, method TEXT,
  sample_volume REAL, factor_volume REAL,
  pc2m REAL, pc5m REAL, pc15m REAL, pc25m REAL, pc50m REAL, pc100m REAL, pc200m REAL,
  emp_num INTEGER, is_test INTEGER NOT NULL DEFAULT 0, imported_at DATETIME
);

CREATE TABLE instrument (
  instrument_id      TEXT NOT NULL COLLATE TSQL,
  test_group         TEXT NOT NULL COLLATE TSQL,
  batchfile_location TEXT,
  PRIMARY KEY (instrument_id, test_group)
);
CREATE TABLE instrument_batch_log (
  batch_id       INTEGER PRIMARY KEY,
  batch_name     TEXT COLLATE TSQL,
  instrument_id  TEXT COLLATE TSQL,
  test_group     TEXT COLLATE TSQL,
  lab_code       TEXT COLLATE TSQL,
  Date_Created DATETIME, Date_Updated DATETIME, Date_Completed DATETIME,
  fileName       TEXT,
  completed_by   TEXT
);
CREATE TABLE instrument_batch_sample (
  batch_id    INTEGER NOT NULL REFERENCES instrument_batch_log(batch_id),
  position    INTEGER NOT NULL,
  sample_id   TEXT COLLATE TSQL, sample_type TEXT, weight TEXT, emp_num INTEGER,
  PRIMARY KEY (batch_id, position)
);
)SQL";

// Built once per process by running the schema in an in-memory Db and serializing it, which gives
// the bytes of a database file holding only the schema. Static initialization is thread-safe. If
// it throws, the static stays unset and the next call tries again.
const QByteArray& emptyDatabaseImage()
{
    static const QByteArray image = [] {
        // The in-memory database is opened through Db so that the TSQL collation named by the
        // schema is registered.
        Db db(QStringLiteral(":memory:"), true);
        db.run(SchemaSql);
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
        if (!bytes)
            throw SqlError(QStringLiteral("the empty database could not be made"));
        // sqlite3_serialize without flags returns a buffer the caller owns. It is copied into the
        // QByteArray and then freed with sqlite3_free.
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        sqlite3_free(bytes);
        // The file format's read and write versions: 2 marks a WAL database,
        // which is what every handle would switch the file to on opening.
        out[18] = 2;
        out[19] = 2;
        return out;
    }();
    return image;
}

// NOMUTEX means one handle must not be used by two threads at once. URI lets 'file:' names
// through, and without create a missing file makes the open fail.
Db::Db(const QString& file, bool create) : file_(file)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle, which must be closed. A null handle means
        // SQLite could not allocate one.
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(message);
    }
    // Waits up to 5 seconds for locks held by other connections before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // The collation and functions are registered before any statement, since a statement naming
    // them fails to prepare without them.
    sqlite3_create_collation(db_, "TSQL", SQLITE_UTF8, nullptr, compareTsql);
    // Deterministic lets SQLite use these functions in indexes and fold constant calls.
    // get_batchfile_directory is left out because it reads a table.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db_, "charindex", 2, det, nullptr, charindexFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "charindex", 3, det, nullptr, charindexFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "isNumeric", 1, det, nullptr, isNumericFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "get_batchfile_directory", 2, SQLITE_UTF8, nullptr,
                            batchfileDirectoryFunction, nullptr, nullptr);
    // SQLite leaves foreign keys off on each new connection, so every handle turns them on.
    run("PRAGMA foreign_keys = ON");
    // In WAL mode readers keep working while one connection writes; NORMAL syncs less often than
    // FULL.
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = NORMAL");
}

// Every cached statement is finalized before the close, otherwise sqlite3_close fails with
// SQLITE_BUSY and leaves the connection open.
Db::~Db()
{
    for (sqlite3_stmt* stmt : std::as_const(cache_))
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Db::run(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        throw SqlError(text);
    }
}

// Statements are cached under their exact SQL text. A hit is reset and has its bindings cleared,
// so each caller starts from the first row with every parameter Null.
sqlite3_stmt* Db::prepare(const QString& sql)
{
    auto it = cache_.constFind(sql);
    if (it != cache_.constEnd()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // tail points just past the first statement, which is how trailing statements are detected.
    if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db_)));
    if (!stmt)
        throw SqlError(QStringLiteral("empty statement"));
    // 'SELECT 1; SELECT 2' is refused, and its first statement is finalized rather than cached.
    while (tail && *tail == ' ')
        ++tail;
    if (tail && *tail) {
        sqlite3_finalize(stmt);
        throw SqlError(QStringLiteral("more than one statement"));
    }
    // Past 200 entries the whole cache is finalized, not just the oldest. Statement pointers
    // handed out before this point are then invalid, so none may be held across another prepare.
    if (cache_.size() > 200) {
        for (sqlite3_stmt* old : std::as_const(cache_))
            sqlite3_finalize(old);
        cache_.clear();
        shapes_.clear();   // a new statement may get an old one's address
    }
    cache_.insert(sql, stmt);
    return stmt;
}

// values[0] binds to ?1, and so on. Parameters beyond the list keep the Null left by prepare's
// clear.
void Db::bindAll(sqlite3_stmt* stmt, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt, i + 1, values[i]);
}

// The allow-list for program SQL. The match ignores case, so COUNT and Count both pass.
bool isProgramFunction(QStringView name)
{
    // LIKE is a function to SQLite.
    static const QStringList functions = {
        QStringLiteral("count"), QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("sum"),
        QStringLiteral("avg"), QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("ltrim"),
        QStringLiteral("rtrim"), QStringLiteral("abs"), QStringLiteral("round"), QStringLiteral("coalesce"),
        QStringLiteral("like"), QStringLiteral("charindex"), QStringLiteral("isnumeric"),
        QStringLiteral("get_batchfile_directory")};
    for (const QString& f : functions)
        if (name.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// SQL from this code itself: cached prepare and full read, with no authorizer.
Rows Db::query(const QString& sql, const QVariantList& values)
{
    return readRows(prepare(sql), values);
}

// An integer as int, or as qlonglong beyond 32 bits.
QVariant integerValue(qint64 v)
{
    // 5 stays an int, while 3000000000 does not fit in 32 bits and becomes a qlonglong.
    if (v >= INT32_MIN && v <= INT32_MAX)
        return QVariant(int(v));
    return QVariant(qlonglong(v));
}

// Each appended row fills exactly columns.size() cells: with 3 columns, a row of 2 gets a Null
// third cell, and extra values are dropped.
void Rows::append(const QList<QVariant>& row)
{
    for (int i = 0; i < columns.size(); ++i)
        values.append(i < row.size() ? row[i] : QVariant());
}

// Callable only on an rvalue, since it moves the values out. The statement's shared column list is
// reused when set, otherwise one is built from the names.
Recordset Rows::toRecordset() &&
{
    if (!shape)
        shape = std::make_shared<const Recordset::Columns>(columns);
    return Recordset(std::move(shape), std::move(values));
}

// Cached per statement pointer together with SQLite's reprepare counter. A hit reuses the names
// and date flags without asking SQLite, and readRows keeps its row-count hint in the same entry.
const Db::Shape& Db::shapeOf(sqlite3_stmt* stmt)
{
    // SQLite prepares a statement anew when the schema changed under it, and
    // its columns may then have changed too.
    const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    const auto it = shapes_.constFind(stmt);
    if (it != shapes_.constEnd() && it->reprepared == reprepared)
        return *it;
    Shape shape;
    const int n = sqlite3_column_count(stmt);
    QStringList names;
    names.reserve(n);
    shape.dates.assign(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* declared = sqlite3_column_decltype(stmt, i);
        // A column is a date when its declared type starts with DATETIME, in any case. Expression
        // columns have no declared type, so max(acquired_at) comes back as text.
        shape.dates[size_t(i)] = declared && qstrnicmp(declared, "DATETIME", 8) == 0;
    }
    shape.columns = std::make_shared<const Recordset::Columns>(std::move(names));
    shape.reprepared = reprepared;
    // Replaces the entry a reprepared statement had before.
    return *shapes_.insert(stmt, std::move(shape));
}

// Binds, steps to the end, and returns every row as one flat list of values, row after row.
Rows Db::readRows(sqlite3_stmt* stmt, const QVariantList& values)
{
    bindAll(stmt, values);
    // The columns are read after the first step: SQLite prepares the
    // statement anew there when the schema changed under it.
    int rc = sqlite3_step(stmt);
    const Shape& shape = shapeOf(stmt);
    Rows rows;
    rows.shape = shape.columns;
    rows.columns = shape.columns->names();
    const int n = int(rows.columns.size());
    // A text equal to the one above it in its column (a rack's status, a
    // laboratory code, a priority) shares that value instead of a copy of
    // its own: the same value for the reader, one allocation fewer.
    std::vector<std::string> above(static_cast<size_t>(n));
    // aboveAt holds the index in rows.values of the cell above in the same column, or -1 when that
    // cell was not text.
    std::vector<qsizetype> aboveAt(size_t(n), -1);
    // The space reserved comes from this statement's row count on its previous run, capped at
    // 1000.
    rows.values.reserve(qsizetype(n) * shape.rowsBefore);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        for (int i = 0; i < n; ++i) {
            const size_t c = size_t(i);
            const int type = sqlite3_column_type(stmt, i);
            if (type != SQLITE_TEXT) {
                if (type == SQLITE_NULL)
                    rows.values.emplace_back();
                else if (type == SQLITE_INTEGER)
                    rows.values.append(integerValue(sqlite3_column_int64(stmt, i)));
                else
                    rows.values.append(columnValue(stmt, i, false));
                // A non-text cell breaks the chain, so the next text in this column is stored
                // anew.
                aboveAt[c] = -1;
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            const int size = sqlite3_column_bytes(stmt, i);
            // With statuses 'OPEN', 'OPEN', 'CLOSED', the second cell copies the first QVariant
            // and the third is stored anew. The match is byte for byte, so 'Open' and 'OPEN' are
            // kept apart even though TSQL finds them equal.
            if (aboveAt[c] >= 0 && above[c].size() == size_t(size) && std::memcmp(above[c].data(), text, size_t(size)) == 0) {
                QVariant same = rows.values.at(aboveAt[c]);
                rows.values.append(std::move(same));
            } else {
                above[c].assign(text, size_t(size));
                rows.values.append(textValue(text, size, shape.dates[c]));
            }
            aboveAt[c] = rows.values.size() - 1;
        }
    }
    // Resetting ends the read and frees the statement for reuse. It comes before the throw so that
    // a failed cached statement can still be used.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db_)));
    // Hint for the next run's reserve.
    shape.rowsBefore = int(std::min<qsizetype>(rows.count(), 1000));
    return rows;
}

// Returns sqlite3_changes64: the rows touched by the last INSERT, UPDATE or DELETE on this
// connection.
qint64 Db::execute(const QString& sql, const QVariantList& values)
{
    return runToEnd(prepare(sql), values);
}

// Same as query, except that SQL not yet cached must first pass the program guard.
Rows Db::queryProgram(const QString& sql, const QVariantList& values)
{
    return readRows(prepareProgram(sql), values);
}

qint64 Db::executeProgram(const QString& sql, const QVariantList& values)
{
    return runToEnd(prepareProgram(sql), values);
}

namespace {

// What a program statement may touch, and the first thing it was refused.
struct ProgramGuard {
    // Points at the owning Db's list of tables and views. refusal keeps the first denial's
    // message.
    const QStringList* ownObjects = nullptr;
    QString refusal;
};

int guardProgram(void* context, int action, const char* a, const char* b, const char*, const char*)
{
    auto* guard = static_cast<ProgramGuard*>(context);
    auto refuse = [guard](const QString& message) {
        // SQLite may consult the authorizer several times before prepare fails, and only the first
        // denial is reported.
        if (guard->refusal.isEmpty())
            guard->refusal = message;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_UPDATE:
        if (a && guard->ownObjects->contains(QString::fromUtf8(a), Qt::CaseInsensitive))
            return SQLITE_OK;
        return refuse(QStringLiteral("Invalid object name '%1'.").arg(QString::fromUtf8(a ? a : "")));
    case SQLITE_FUNCTION:
        if (b && isProgramFunction(QString::fromUtf8(b)))
            return SQLITE_OK;
        return refuse(QStringLiteral("'%1' is not a recognized built-in function name.").arg(QString::fromUtf8(b ? b : "")));
    default:
        return refuse(QStringLiteral("Incorrect syntax near '%1'.").arg(QString::fromUtf8(a ? a : "")));
    }
}

}  // namespace

sqlite3_stmt* Db::prepareProgram(const QString& sql)
{
    auto it = cache_.constFind(sql);
    if (it != cache_.constEnd())
        return prepare(sql);   // it passed the guard when it was prepared
    // The object list is loaded on the first program statement of this handle and not reloaded
    // afterwards.
    if (ownObjects_.isEmpty()) {
        // With the escape, '_' is literal, so only names starting with 'sqlite_' are left out.
        // That also puts SQLite's internal tables off limits to program SQL.
        const Rows objects = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        for (qsizetype r = 0; r < objects.count(); ++r)
            ownObjects_ << objects.at(r, 0).toString();
    }
    ProgramGuard guard{&ownObjects_, QString()};
    // SQLite consults the authorizer while preparing, so it is set only around prepare. The guard
    // lives on this stack frame, so both paths remove the authorizer before leaving.
    sqlite3_set_authorizer(db_, guardProgram, &guard);
    try {
        sqlite3_stmt* stmt = prepare(sql);
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        return stmt;
    } catch (const SqlError&) {
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        // A denied prepare fails with SQLite's generic error, and the recorded refusal replaces it
        // with a specific message.
        if (!guard.refusal.isEmpty())
            throw SqlError(guard.refusal);
        throw;
    }
}

// Steps to the end and throws away any rows, then returns the change count.
qint64 Db::runToEnd(sqlite3_stmt* stmt, const QVariantList& values)
{
    bindAll(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db_)));
    return sqlite3_changes64(db_);
}

// Returns the first column of the first row converted by declared type, or Null when there are no
// rows. Later rows are not read.
QVariant Db::scalar(const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* stmt = prepare(sql);
    bindAll(stmt, values);
    QVariant value;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        value = columnValue(stmt, 0);
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db_)));
    return value;
}

// The rowid of the most recent successful INSERT on this connection, from whichever statement made
// it.
qint64 Db::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // Types not listed below, such as qulonglong, are bound as the text toString gives them.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool:
        // bool binds as 0 or 1, and every UInt value fits in the 64-bit integer.
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDateTime: {
        // Written in the same form localDateTime reads; milliseconds are dropped.
        const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since the local array is freed on return.
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

namespace {
// Stored date/times are local 'yyyy-MM-dd HH:mm:ss' texts.  Turning one into
// a local QDateTime asks the C library for the zone rules each time, which
// costs more than the whole query; the same texts come back on every load of
// a rack, so the answers are kept.
QDateTime localDateTime(const char* bytes, int size)
{
    // Looked up by the stored bytes, without making a QString of them.
    thread_local QHash<QByteArray, QDateTime> known;
    // fromRawData wraps the bytes without copying for the lookup only. The stored key is a deep
    // copy, since SQLite's bytes change on the next step.
    const auto it = known.constFind(QByteArray::fromRawData(bytes, size));
    if (it != known.constEnd())
        return *it;
    const QString text = QString::fromUtf8(bytes, size);
    QDateTime when;
    // The fast path checks the separators at 4, 7 and 13 and then reads the fields. Anything it
    // cannot build, such as a month 13, goes to the ISO parser, which also takes a 'T' between
    // date and time.
    if (text.size() >= 19 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-') && text[13] == QLatin1Char(':')) {
        const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
        if (date.isValid() && time.isValid())
            when = QDateTime(date, time);
    }
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    // The whole cache is dropped past 4096 entries. Invalid results are kept too, so a bad text is
    // parsed only once.
    if (known.size() > 4096)
        known.clear();
    known.insert(QByteArray(bytes, size), when);
    return when;
}
}  // namespace

QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    const char* declared = sqlite3_column_decltype(stmt, column);
    return columnValue(stmt, column, declared && qstrnicmp(declared, "DATETIME", 8) == 0);
}

QVariant columnValue(sqlite3_stmt* stmt, int column, bool isDateTime)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return integerValue(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return textValue(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                         sqlite3_column_bytes(stmt, column), isDateTime);
    }
}

// A date column whose text does not parse is returned as the QString, so the reader still gets the
// stored text.
QVariant textValue(const char* text, int size, bool isDateTime)
{
    if (isDateTime) {
        const QDateTime when = localDateTime(text, size);
        if (when.isValid())
            return when;
    }
    return QString::fromUtf8(text, size);
}

namespace {
// Guards both the pool and the generations. The poolKey cache is thread_local and needs no lock.
std::mutex poolMutex;
QMap<QString, QList<std::shared_ptr<Db>>>& pool()
{
    // Idle handles per pool key. release keeps at most 4 per key.
    static QMap<QString, QList<std::shared_ptr<Db>>> idle;
    return idle;
}
// Raised for a file each time it is replaced, so that a handle opened on the
// old file is closed instead of going back to the pool.
QHash<QString, int>& generations()
{
    static QHash<QString, int> counts;
    return counts;
}
}  // namespace

// URIs and ':memory:' are used as given. A relative path is made absolute on every call, against
// the current directory: 'data/lab.db' run from /work gives '/work/data/lab.db'.
QString poolKey(const QString& file)
{
    if (file.startsWith(QLatin1String("file:")) || file == QLatin1String(":memory:"))
        return file;
    // An absolute path names the same file wherever the program runs from:
    // its key is made once (every statement opens a connection).
    if (!file.startsWith(QLatin1Char('/')))
        return QFileInfo(file).absoluteFilePath();
    // Per thread, so no lock; past 64 entries the cache is cleared.
    thread_local QHash<QString, QString> known;
    const auto it = known.constFind(file);
    if (it != known.constEnd())
        return *it;
    if (known.size() >= 64)
        known.clear();
    return *known.insert(file, QFileInfo(file).absoluteFilePath());
}

// Returns the most recently released idle handle if there is one. Otherwise it opens a new one,
// without create, outside the lock. The generation is read under the lock before the open, so a
// dropPooled during the open leaves the new handle stale and it is closed at release.
std::shared_ptr<Db> acquire(const QString& file)
{
    const QString key = poolKey(file);
    int generation;
    {
        std::lock_guard lock(poolMutex);
        auto& list = pool()[key];
        if (!list.isEmpty())
            return list.takeLast();
        generation = generations().value(key);
    }
    auto db = std::make_shared<Db>(key, false);
    db->generation = generation;
    return db;
}

// The pool's reference is dropped, not kept, when the handle's generation is out of date or 4
// handles already wait for that file.
void release(std::shared_ptr<Db> db)
{
    if (!db)
        return;
    std::lock_guard lock(poolMutex);
    if (db->generation != generations().value(db->file()))
        return;
    auto& list = pool()[db->file()];
    if (list.size() < 4)
        list << std::move(db);
}

// Drops the idle handles and raises the generation, so handles still in use are closed rather than
// pooled when released.
void dropPooled(const QString& file)
{
    const QString key = poolKey(file);
    std::lock_guard lock(poolMutex);
    pool().remove(key);
    ++generations()[key];
}

namespace {
// Each stored hash records its own round count, so changing this affects only new hashes.
constexpr int HashRounds = 4096;
}  // namespace

QString hashPassword(const QString& password)
{
    // The salt is 16 random bytes from the system generator.
    QByteArray salt(16, Qt::Uninitialized);
    for (char& c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, HashRounds);
    // Stored as 'pbkdf2-sha256$rounds$salt$hash', with salt and hash in hex.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(HashRounds)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool passwordMatches(const QString& password, const QString& stored)
{
    // An empty stored text is a single part and fails here, as does another scheme or a round
    // count of 0 or less.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    const int rounds = parts[1].toInt();
    if (rounds <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray actual = pbkdf2Sha256(password.toUtf8(), salt, rounds);
    // The loop ORs together every byte difference, so its running time does not depend on where
    // the first mismatch is.
    if (actual.size() != expected.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

// The current local time in the same 'yyyy-MM-dd HH:mm:ss' form bindValue writes.
QString nowText()
{
    // localtime_r rather than QDateTime: the latter reads the zone file again
    // on every call.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so concurrent calls do not share a buffer.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return QString::fromLatin1(text);
}

}  // namespace labdb::detail
