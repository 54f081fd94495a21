/*
 * Builds embedded SQLite laboratory databases for demos and test fixtures: an empty one written
 * from a precompiled schema image, a copy of an existing one, and a demo one filled with
 * technicians, documents, settings and generated racks of samples. Each public helper goes through
 * withDb, which borrows a pooled handle for the file, runs one lambda on it and gives the handle
 * back. The private insert functions take an open Db and are shared by those helpers and
 * createDemoDatabase, which writes through its own handle inside a single transaction. Creating or
 * copying a database first drops the pooled handles of the target file and deletes its -wal and
 * -shm files.
 */
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "labdb/sqliteDb.h"
#include <QFile>
#include <random>
#include <type_traits>

namespace labdb {

using detail::Db;
using detail::SqlError;

namespace {

// Returns whatever fn returns. The if constexpr branch lets a void lambda through without
// declaring a void result. Only SqlError is turned into FixtureError, with the same message text.
// Any other exception passes through unchanged and, like SqlError, skips release.
template <typename Fn>
auto withDb(const QString& file, Fn fn)
{
    // A handle from the pool: opening the file again for every row re-read
    // its schema and, as the last handle, checkpointed and synced it on
    // close.  A handle that failed is not given back, in case it was left
    // inside a transaction.
    try {
        std::shared_ptr<Db> db = detail::acquire(file);
        // When fn throws, release is never reached, so the shared_ptr simply drops the handle.
        if constexpr (std::is_void_v<decltype(fn(*db))>) {
            fn(*db);
            detail::release(std::move(db));
        } else {
            auto result = fn(*db);
            detail::release(std::move(db));
            return result;
        }
    } catch (const SqlError& e) {
        throw FixtureError(e.text.toStdString());
    }
}

// A rackId of 0 or less binds NULL, so the table picks the id, and lastInsertId returns whichever
// id was stored. A new rack always starts AVAILABLE.
qint64 insertRack(Db& db, const RackRow& rack)
{
    db.execute(QStringLiteral("INSERT INTO rack (rack_id, rack_desc, lab_code, rack_status, is_test) "
                              "VALUES (?1, ?2, ?3, 'AVAILABLE', ?4)"),
               {rack.rackId > 0 ? QVariant(rack.rackId) : QVariant(), rack.rackDesc, rack.labCode,
                rack.isTest ? 1 : 0});
    return db.lastInsertId();
}

void insertTest(Db& db, qint64 labId, const TestRow& test)
{
    // Case is ignored, so "done" counts as finished and is stored upper-cased as DONE. Only a
    // finished test gets a date_completed, also taken from nowText. Other tests store NULL there.
    const bool done = test.status.compare(QLatin1String("DONE"), Qt::CaseInsensitive) == 0;
    db.execute(QStringLiteral("INSERT INTO lab_tracking (lab_id, test_group, run_no, status, do_picture, date_added, date_completed) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
               {labId, test.testGroup, test.runNo, test.status.toUpper(), test.doPicture ? 1 : 0,
                detail::nowText(), done ? QVariant(detail::nowText()) : QVariant()});
}

// Has no transaction of its own. addSample wraps it, and createDemoDatabase runs it inside its
// outer one. Non-positive labId, rackId and position bind NULL, and so does an invalid received
// time.
qint64 insertSample(Db& db, const SampleRow& s)
{
    db.execute(QStringLiteral("INSERT INTO sample (lab_id, lab_number, lab_code, rack_id, position, priority, "
                              "component_code, component_category, desired_weight, received_datetime) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
               {s.labId > 0 ? QVariant(s.labId) : QVariant(), s.labNumber, s.labCode,
                s.rackId > 0 ? QVariant(s.rackId) : QVariant(), s.position > 0 ? QVariant(s.position) : QVariant(),
                s.priority, s.componentCode, s.componentCategory, s.desiredWeight,
                s.received.isValid() ? QVariant(s.received) : QVariant()});
    // Tests are attached under the id the insert reports, so a sample stored with labId 0 still
    // gets its tests linked.
    const qint64 labId = db.lastInsertId();
    for (const TestRow& t : s.tests)
        insertTest(db, labId, t);
    return labId;
}

// An empty password stores NULL and skips the uniqueness check. Such a technician cannot log in.
// dismissed is stored as "Y" or "N".
int insertEmployee(Db& db, const EmployeeRow& e)
{
    if (!e.password.isEmpty()) {
        // The login finds a technician by password alone, so two technicians
        // of one laboratory must not share one.
        const auto others = db.query(QStringLiteral("SELECT password_hash FROM employee WHERE lab_code = ?1 AND password_hash IS NOT NULL"),
                                     {e.labCode});
        // The stored hashes are not compared in SQL. Each one of the laboratory is tested against
        // the new password with passwordMatches, one row at a time.
        for (qsizetype r = 0; r < others.count(); ++r)
            if (detail::passwordMatches(e.password, others.at(r, 0).toString()))
                throw SqlError(QStringLiteral("another technician of this laboratory has that password"));
    }
    db.execute(QStringLiteral("INSERT INTO employee (emp_num, lab_code, password_hash, first_name, last_name, is_admin, "
                              "func_group, job_desc, supervisor_id, dismissed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
               {e.empNum, e.labCode, e.password.isEmpty() ? QVariant() : QVariant(detail::hashPassword(e.password)),
                e.firstName, e.lastName, e.isAdmin ? 1 : 0, e.funcGroup, e.jobDesc, e.supervisorId,
                e.dismissed ? QStringLiteral("Y") : QStringLiteral("N")});
    // Returns the number the caller gave; no id is generated for employees.
    return e.empNum;
}

void insertDocument(Db& db, const DocumentRow& d)
{
    db.execute(QStringLiteral("INSERT INTO documents (DOC_ID, DOC_TYPE, Title, Test_Group) VALUES (?1, ?2, ?3, ?4)"),
               {d.docId, d.docType, d.title, d.testGroup});
}

// The key is lower-cased before the lookup, so "Odor" and "odor" reach the same column.
void storeScreenResult(Db& db, qint64 labId, const QVariantMap& values)
{
    static const QStringList allowed = {
        QStringLiteral("appearance"), QStringLiteral("odor"), QStringLiteral("white_metal"),
        QStringLiteral("babbitt"), QStringLiteral("precipitate"), QStringLiteral("silt"),
        QStringLiteral("debris"), QStringLiteral("dirt"), QStringLiteral("h2o_free"),
        QStringLiteral("h2o_emul"), QStringLiteral("status_visual"), QStringLiteral("status_spat"),
        QStringLiteral("status_image")};
    // Makes sure the sample has a result row without failing when it already has one. The updates
    // below then only change the columns named.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO screen_result (lab_id) VALUES (?1)"), {labId});
    // QVariantMap runs in key order. An unknown key therefore throws after the keys sorted before
    // it are already written, because setScreenResult runs this without a transaction.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString column = it.key().toLower();
        if (!allowed.contains(column))
            throw SqlError(QStringLiteral("no such result column: ") + it.key());
        // The column name comes from the fixed list above, never from data.
        db.execute(QStringLiteral("UPDATE screen_result SET %1 = ?1 WHERE lab_id = ?2").arg(column),
                   {it.value(), labId});
    }
}

}  // namespace

QString connectionString(const QString& file)
{
    return QStringLiteral("Driver={%1};Database=%2").arg(QLatin1String(DriverName), file);
}

// Registers the driver first, so the returned connection string can be opened at once.
QString createEmptyDatabase(const QString& file)
{
    registerEmbeddedDriver();
    // Pooled handles of the old file are dropped before it is deleted. Otherwise they would keep
    // using it.
    detail::dropPooled(file);
    // A leftover -wal file next to the new image would be replayed into it by SQLite, so the
    // journal files go too.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    try {
        // A copy of the schema compiled once: building it here took most of
        // the time of a fixture's fresh database.
        const QByteArray& image = detail::emptyDatabaseImage();
        QFile out(file);
        // NewOnly makes the open fail if the old file could not be removed. A short write or
        // failed flush also becomes a FixtureError naming the file.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(image) != image.size() || !out.flush())
            throw FixtureError(QStringLiteral("%1: %2").arg(file, out.errorString()).toStdString());
    } catch (const SqlError& e) {
        // The schema image is built on first use, which can throw SqlError.
        throw FixtureError(e.text.toStdString());
    }
    return connectionString(file);
}

QString copyDatabase(const QString& from, const QString& to)
{
    registerEmbeddedDriver();
    // VACUUM INTO refuses to write over an existing database, hence the removal first.
    detail::dropPooled(to);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(to + suffix);
    // The copy comes from a pooled handle of the source, so it includes everything committed
    // through that file's handles. The target path is bound as a value, in the form poolKey gives.
    withDb(from, [&](Db& db) { db.execute(QStringLiteral("VACUUM INTO ?1"), {detail::poolKey(to)}); });
    return connectionString(to);
}

qint64 addRack(const QString& file, const RackRow& rack)
{
    return withDb(file, [&](Db& db) { return insertRack(db, rack); });
}

qint64 addSample(const QString& file, const SampleRow& sample)
{
    // The sample and all its tests are written together or not at all. Any exception rolls back
    // and is rethrown, and withDb turns a SqlError into FixtureError.
    return withDb(file, [&](Db& db) {
        db.run("BEGIN");
        try {
            const qint64 id = insertSample(db, sample);
            db.run("COMMIT");
            return id;
        } catch (...) {
            db.run("ROLLBACK");
            throw;
        }
    });
}

void addTest(const QString& file, qint64 labId, const TestRow& test)
{
    // The 0 only gives withDb a value to return; it is discarded.
    withDb(file, [&](Db& db) { insertTest(db, labId, test); return 0; });
}

int addEmployee(const QString& file, const EmployeeRow& employee)
{
    return withDb(file, [&](Db& db) { return insertEmployee(db, employee); });
}

void addDocument(const QString& file, const DocumentRow& document)
{
    withDb(file, [&](Db& db) { insertDocument(db, document); return 0; });
}

void setRackHolder(const QString& file, qint64 rackId, int empNum, const QString& station)
{
    // An unknown rackId updates no row and raises no error.
    withDb(file, [&](Db& db) {
        db.execute(QStringLiteral("UPDATE rack SET curr_user = ?1, curr_station = ?2, acquired_at = ?3, "
                                  "rack_status = 'IN USE' WHERE rack_id = ?4"),
                   {empNum, station, detail::nowText(), rackId});
        return 0;
    });
}

void setScreenResult(const QString& file, qint64 labId, const QVariantMap& values)
{
    withDb(file, [&](Db& db) { storeScreenResult(db, labId, values); return 0; });
}

// Column names come from the result, so aliases become keys. If two result columns share a name,
// the later value replaces the earlier one in the map.
QList<QVariantMap> query(const QString& file, const QString& sql, const QVariantList& values)
{
    return withDb(file, [&](Db& db) {
        const detail::Rows rows = db.query(sql, values);
        QList<QVariantMap> out;
        for (qsizetype r = 0; r < rows.count(); ++r) {
            QVariantMap map;
            for (int i = 0; i < rows.columns.size(); ++i)
                map.insert(rows.columns[i], rows.at(r, i));
            out << map;
        }
        return out;
    });
}

// createDemoDatabase takes these by index: entry 0 goes to 1001, entry 1 to 1002 and entry 2 to
// 1003. Reordering the list changes which technician has which password.
QList<DemoLogin> demoPasswords()
{
    return {{1001, QStringLiteral("Maria Lopez"), QStringLiteral("2468")},
            {1002, QStringLiteral("Tom Becker"), QStringLiteral("1357")},
            {1003, QStringLiteral("Ana Kowalski"), QStringLiteral("9753")}};
}

// Fills the file through its own Db rather than a pooled one. Everything goes in inside one
// BEGIN/COMMIT, so the random rows are not committed one by one.
QString createDemoDatabase(const QString& file, const QString& labCode)
{
    const QString connection = createEmptyDatabase(file);
    try {
        Db db(detail::poolKey(file), true);
        db.run("BEGIN");

        // Technicians: three who log in, a supervisor and one dismissed.
        const auto logins = demoPasswords();
        // The supervisor goes in first; the next three rows name 1003 as their supervisor_id.
        insertEmployee(db, {1003, labCode, logins[2].password, QStringLiteral("Ana"), QStringLiteral("Kowalski"),
                            true, QStringLiteral("Screening"), QStringLiteral("Supervisor"), QVariant(), false});
        insertEmployee(db, {1001, labCode, logins[0].password, QStringLiteral("Maria"), QStringLiteral("Lopez"),
                            false, QStringLiteral("Screening"), QStringLiteral("Technician"), 1003, false});
        insertEmployee(db, {1002, labCode, logins[1].password, QStringLiteral("Tom"), QStringLiteral("Becker"),
                            false, QStringLiteral("Screening"), QStringLiteral("Technician"), 1003, false});
        // No password: NULL is stored and the password check is skipped for this row.
        insertEmployee(db, {1004, labCode, QString(), QStringLiteral("Lee"), QStringLiteral("O'Neill"),
                            false, QStringLiteral("Screening"), QStringLiteral("Technician"), 1003, true});

        insertDocument(db, {QStringLiteral("LWI-0101"), QStringLiteral("pdf"),
                            QStringLiteral("Visual inspection of oil samples"), QStringLiteral("VISUAL;")});
        insertDocument(db, {QStringLiteral("LWI-0102"), QStringLiteral("pdf"),
                            QStringLiteral("Free and emulsified water (spat test)"), QStringLiteral("SPAT;")});

        // The periodic probe in the embedded fuzz target looks for exactly this one row by name.
        db.execute(QStringLiteral("INSERT INTO Lab_Software (SOFTWARE_ID, name) VALUES (7, 'BenchApp')"));
        db.execute(QStringLiteral("INSERT INTO Lab_Software_Settings (SOFTWARE_ID, SETTING, DESCRIPTION, VALUE, TYPE) "
                                  "VALUES (7, 'RACK_SIZE', 'Positions per rack', '20', 'INTEGER')"));
        db.execute(QStringLiteral("INSERT INTO instrument (instrument_id, test_group, batchfile_location) "
                                  "VALUES ('KF01', 'KF', '/var/lib/lab/batches/kf/')"));

        // The fixed seed and the fully specified mt19937 give every demo database the same racks,
        // samples and statuses. Only the times, taken relative to now, differ.
        std::mt19937 random(20240611);
        // Every pick draws from the shared generator. Adding, removing or reordering a pick,
        // including the ones skipped by short-circuit below, changes every row generated after it.
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const QDateTime now = QDateTime::currentDateTime();
        // Paired with categories by index through c. For example, index 3 gives MENG with ENGINE,
        // and DE also maps to ENGINE.
        const QStringList components = {QStringLiteral("HYD"), QStringLiteral("GEAR"), QStringLiteral("COMP"),
                                        QStringLiteral("MENG"), QStringLiteral("DE"), QStringLiteral("TRANS")};
        const QStringList categories = {QStringLiteral("HYDRAULIC"), QStringLiteral("GEARBOX"),
                                        QStringLiteral("COMPRESSOR"), QStringLiteral("ENGINE"),
                                        QStringLiteral("ENGINE"), QStringLiteral("TRANSMISSION")};
        // The leading priority of each rack, mixed with normal samples.
        const QStringList rackPriority = {QStringLiteral("RUSH"), QStringLiteral("NORMAL"), QStringLiteral("CRITICAL"),
                                          QStringLiteral("URGENT"), QStringLiteral("RETEST"), QStringLiteral("NORMAL"),
                                          QStringLiteral("RUSH"), QStringLiteral("NORMAL")};
        // Both counters keep running across all racks, including the extra racks below. Lab
        // numbers are padded to 8 digits, so 12345 is stored as "00012345".
        qint64 labId = 123456;
        int labNumber = 12345;

        // Two stations with 8 racks each give 16 racks. They are named VIS-R001 to VIS-R008 and
        // SPT-R001 to SPT-R008, with r=0 padded to "001".
        for (const QString& kind : {QStringLiteral("VISUAL"), QStringLiteral("SPAT")}) {
            const QString prefix = kind == QLatin1String("VISUAL") ? QStringLiteral("VIS") : QStringLiteral("SPT");
            for (int r = 0; r < 8; ++r) {
                const qint64 rackId = insertRack(db, {0, QStringLiteral("%1-R%2").arg(prefix).arg(r + 1, 3, 10, QLatin1Char('0')),
                                                      labCode, false});
                // Holds for VIS-R008 and SPT-R008.
                const bool allDone = r == 7;   // a finished rack, listed at neither station
                int position = 0;
                while (position < 20) {
                    // Most steps are 1. One time in five the step is 2 or 3, leaving an empty
                    // position: for example 0, 1, 3, 4. A rack holds at most 20 samples.
                    position += 1 + (pick(5) == 0 ? 1 + pick(2) : 0);   // gaps between positions
                    if (position > 20)
                        break;
                    SampleRow s;
                    s.labId = labId++;
                    s.labNumber = QStringLiteral("%1").arg(labNumber++, 8, 10, QLatin1Char('0'));
                    s.labCode = labCode;
                    s.rackId = rackId;
                    s.position = position;
                    // One sample in three takes the rack's own priority. Of the rest, one in six
                    // takes the priority of rack (r+3)%8 and the others are NORMAL. For r=2 that
                    // gives CRITICAL, or rackPriority[5], which is NORMAL.
                    s.priority = pick(3) == 0 ? rackPriority[r] : (pick(6) == 0 ? rackPriority[(r + 3) % 8]
                                                                                : QStringLiteral("NORMAL"));
                    const int c = pick(components.size());
                    s.componentCode = components[c];
                    s.componentCategory = categories[c];
                    if (pick(4) == 0)
                        s.desiredWeight = QStringLiteral("%1.0").arg(10 + pick(20));
                    if (pick(9) != 0)
                        s.received = now.addSecs(-3600 * (8 * (8 - r) + pick(8)) - 60 * pick(60));
                    TestRow test;
                    test.testGroup = kind;
                    const int roll = pick(10);
                    // On the finished rack every test is DONE. Elsewhere a roll of 0 gives DONE, 1
                    // gives PENDING, and the other eight values give READY.
                    test.status = allDone || roll == 0 ? QStringLiteral("DONE")
                                  : roll == 1            ? QStringLiteral("PENDING")
                                                         : QStringLiteral("READY");
                    // RETEST samples, and about one in eight others, get run 2 or 3. For RETEST,
                    // pick(8) is not drawn at all.
                    test.runNo = s.priority == QLatin1String("RETEST") || pick(8) == 0 ? 2 + pick(2) : 1;
                    // Only visual tests need pictures, about one in three.
                    test.doPicture = kind == QLatin1String("VISUAL") && pick(3) == 0;
                    s.tests << test;
                    // At the water station some samples also wait for a visual
                    // test with pictures (the "add visual test" button hides);
                    // none on the finished rack, which is finished at both
                    // stations.
                    if (kind == QLatin1String("SPAT") && pick(5) == 0 && !allDone)
                        s.tests << TestRow{QStringLiteral("VISUAL"), 1, QStringLiteral("READY"), true};
                    const qint64 id = insertSample(db, s);
                    // Only DONE and PENDING tests get stored results. Visual samples get ratings,
                    // and water samples get the free and emulsified water values, each with their
                    // group statuses set to 0.
                    if (test.status != QLatin1String("READY")) {
                        if (kind == QLatin1String("VISUAL"))
                            storeScreenResult(db, id, {{QStringLiteral("appearance"), QStringLiteral("NORML")},
                                                       {QStringLiteral("odor"), QStringLiteral("NORML")},
                                                       {QStringLiteral("white_metal"), QStringLiteral("NONE")},
                                                       {QStringLiteral("babbitt"), QStringLiteral("NONE")},
                                                       {QStringLiteral("precipitate"), QStringLiteral("VLITE")},
                                                       {QStringLiteral("silt"), QStringLiteral("NONE")},
                                                       {QStringLiteral("debris"), QStringLiteral("LIGHT")},
                                                       {QStringLiteral("dirt"), QStringLiteral("NONE")},
                                                       {QStringLiteral("status_visual"), 0},
                                                       {QStringLiteral("status_image"), 0}});
                        else
                            storeScreenResult(db, id, {{QStringLiteral("h2o_free"), QStringLiteral("NEG")},
                                                       {QStringLiteral("h2o_emul"), QStringLiteral(".1%")},
                                                       {QStringLiteral("status_spat"), 0}});
                    }
                }
            }
        }
        // One visual rack is held at another bench: taking it is refused and
        // the work goes on.
        db.execute(QStringLiteral("UPDATE rack SET curr_user = 1003, curr_station = 'VISUAL', rack_status = 'IN USE', "
                                  "acquired_at = ?1 WHERE rack_desc = 'VIS-R006'"),
                   {detail::nowText()});
        // A test rack, listed only in debug mode, and a rack of another laboratory.
        const qint64 testRack = insertRack(db, {0, QStringLiteral("TEST-R001"), labCode, true});
        // Belongs to LAB2, so it is kept apart from the lab given by labCode.
        const qint64 otherRack = insertRack(db, {0, QStringLiteral("LAB2-R001"), QStringLiteral("LAB2"), false});
        // Each extra rack gets samples at positions 1 to 3.
        for (int p = 1; p <= 3; ++p) {
            // The test-rack samples wait for both a VISUAL and a SPAT test, all READY.
            insertSample(db, {labId++, QStringLiteral("%1").arg(labNumber++, 8, 10, QLatin1Char('0')), labCode, testRack, p,
                              QStringLiteral("NORMAL"), QStringLiteral("HYD"), QStringLiteral("HYDRAULIC"), QVariant(), now,
                              {TestRow{QStringLiteral("VISUAL"), 1, QStringLiteral("READY"), false},
                               TestRow{QStringLiteral("SPAT"), 1, QStringLiteral("READY"), false}}});
            // The other laboratory's samples are RUSH, each with one READY visual test.
            insertSample(db, {labId++, QStringLiteral("%1").arg(labNumber++, 8, 10, QLatin1Char('0')), QStringLiteral("LAB2"),
                              otherRack, p, QStringLiteral("RUSH"), QStringLiteral("GEAR"), QStringLiteral("GEARBOX"),
                              QVariant(), now,
                              {TestRow{QStringLiteral("VISUAL"), 1, QStringLiteral("READY"), false}}});
        }
        // On a SqlError before this point no COMMIT is issued, and the handle is dropped with db.
        db.run("COMMIT");
    } catch (const SqlError& e) {
        throw FixtureError(e.text.toStdString());
    }
    // The connection string made by createEmptyDatabase for the same file.
    return connection;
}

}  // namespace labdb
