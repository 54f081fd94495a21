/*
 * Emulates the laboratory's stored procedures on top of the embedded database. runProcedure looks
 * the call up in a static table by database and procedure name, both compared case-insensitively.
 * It binds positional or named arguments to the declared parameters, fills the rest from their
 * fallbacks, and reports unknown, repeated or missing required arguments with server-style
 * messages. The chosen function reads its arguments through Args, queries the Db with numbered SQL
 * parameters, and answers with rows or a single status row. Procedures not marked read-only run
 * inside one BEGIN IMMEDIATE transaction that is rolled back when they throw.
 */
#include "labdb/procedures.h"
#include <QDateTime>
#include <QHash>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace labdb::detail {

// Parameters: ?1 rack description, ?2 test group, ?3 1 to include test racks. Each sample of the
// rack is joined only to its highest run of the group, so samples without a run of that group are
// left out. DOPICTURE is 1 only when the sample's latest VISUAL run wants a picture and is still
// READY; PICTURE_REQUIRED counts every VISUAL run that wants one.
const char* const RackContentsSql =
    "SELECT s.position AS POSITION, s.desired_weight AS DESIRED_WEIGHT, t.status AS STATUS, s.priority AS PRIORITY, "
    "t.run_no AS RUN_NO, s.lab_number AS WORK_ORDER_NO, s.lab_id AS LAB_ID, s.lab_code AS LAB_CODE, "
    "s.component_code AS COMPONENT_CODE, s.component_category AS COMPONENT_CATEGORY, "
    "coalesce((SELECT CASE WHEN v.do_picture = 1 AND v.status = 'READY' THEN 1 ELSE 0 END FROM lab_tracking v "
    "  WHERE v.lab_id = s.lab_id AND v.test_group = 'VISUAL' ORDER BY v.run_no DESC LIMIT 1), 0) AS DOPICTURE, "
    "(SELECT count(*) FROM lab_tracking v WHERE v.lab_id = s.lab_id AND v.test_group = 'VISUAL' AND v.do_picture = 1) "
    "  AS PICTURE_REQUIRED, "
    "s.received_datetime AS RECEIVED_DATETIME, r.rack_id AS RACK_ID, r.rack_desc AS RACK_DESC, "
    "r.rack_status AS CURRENT_RACK_STATUS, r.curr_user AS CURR_USER, r.curr_station AS CURR_STATION "
    "FROM rack r JOIN sample s ON s.rack_id = r.rack_id "
    "JOIN lab_tracking t ON t.lab_id = s.lab_id AND t.test_group = ?2 "
    "  AND t.run_no = (SELECT max(x.run_no) FROM lab_tracking x WHERE x.lab_id = s.lab_id AND x.test_group = ?2) "
    "WHERE r.rack_desc = ?1 AND (r.is_test = 0 OR ?3 = 1) "
    "ORDER BY s.position";

// Parameters: ?1 lab code, ?2 group or null for any, ?3 priority or null for any, ?4 1 to include
// test racks. OUTSTANDING counts distinct samples with at least one READY run. A rack whose
// samples all lack a received date sorts by '9999', which as text comes after any date beginning
// with an earlier year.
const char* const OutstandingRacksSql =
    "SELECT r.rack_desc AS RACK_DESC, r.rack_id AS RACK_ID, count(DISTINCT s.lab_id) AS OUTSTANDING "
    "FROM rack r JOIN sample s ON s.rack_id = r.rack_id JOIN lab_tracking t ON t.lab_id = s.lab_id "
    "WHERE r.lab_code = ?1 AND t.status = 'READY' AND (?2 IS NULL OR t.test_group = ?2) "
    "  AND (?3 IS NULL OR s.priority = ?3) AND (r.is_test = 0 OR ?4 = 1) "
    "GROUP BY r.rack_id "
    "ORDER BY (SELECT coalesce(min(e.received_datetime), '9999') FROM sample e WHERE e.rack_id = r.rack_id), "
    "  r.rack_desc, r.rack_id";

const char* const RackHolderSql = "SELECT rack_desc, curr_user, curr_station FROM rack WHERE rack_id = ?1";

// Parameters: ?1 employee number, ?2 station, ?3 acquisition time, ?4 rack id.
const char* const RackTakeSql =
    "UPDATE rack SET curr_user = ?1, curr_station = ?2, acquired_at = ?3, rack_status = 'IN USE' WHERE rack_id = ?4";


namespace {

// A decimal without its fraction, when that fits 64 bits (NaN and the
// infinities do not).
std::optional<qint64> truncated(double d)
{
    // Rounds toward zero: 3.9 gives 3 and -3.9 gives -3. NaN makes both comparisons below false,
    // so the negated test rejects it along with the infinities.
    const double whole = std::trunc(d);
    // -2^63 is a 64-bit integer, 2^63 is not; both are exact doubles.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return std::nullopt;
    return qint64(whole);
}

// The arguments of one call after runProcedure has bound them: every declared parameter appears
// once, given ones first in the order sent, then defaulted ones in declaration order.
class Args {
public:
    QString procedure;
    // Lower-case parameter name without '@', and its value: every parameter
    // of the procedure, given or defaulted.
    std::vector<std::pair<QByteArray, QVariant>> values;

    QVariant value(const char* name) const
    {
        // Linear, case-insensitive search; a name that is not a parameter gives a null QVariant,
        // indistinguishable from a null argument.
        for (const auto& [key, v] : values)
            if (qstricmp(key.constData(), name) == 0)
                return v;
        return {};
    }
    bool isNull(const char* name) const { return value(name).isNull(); }
    QString text(const char* name) const { return value(name).toString(); }
    // Keeps null apart from empty text so the SQL's coalesce and IS NULL tests still see a missing
    // value.
    QVariant textOrNull(const char* name) const
    {
        const QVariant v = value(name);
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }

    // An integer argument; text that reads as a whole number is converted as
    // the server would, a decimal loses its fraction, and anything else, or
    // a value beyond the 64-bit range, is a conversion error.
    std::optional<qint64> integer(const char* name) const
    {
        const QVariant v = value(name);
        if (v.isNull())
            return std::nullopt;
        // Integers pass through unchanged; doubles are truncated, so 4.7 gives 4.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return v.toLongLong();
        if (v.typeId() == QMetaType::Double) {
            const std::optional<qint64> whole = truncated(v.toDouble());
            if (!whole)
                throw StatementError(QStringLiteral("Error converting data type numeric to int (parameter @%1 of %2).")
                                         .arg(QLatin1String(name), procedure));
            return whole;
        }
        // Every other type goes through its text: " 42 " gives 42, but "4.7" as text fails
        // toLongLong and raises, unlike the double 4.7.
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw StatementError(QStringLiteral("Error converting data type varchar to int (parameter @%1 of %2).")
                                     .arg(QLatin1String(name), procedure));
        return n;
    }
    qint64 requiredInteger(const char* name) const
    {
        // A null value counts as not supplied, even when the parameter was passed explicitly as
        // null.
        const auto v = integer(name);
        if (!v)
            throw StatementError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                                     .arg(procedure, QLatin1String(name)));
        return *v;
    }
    // 'Y' (or a number 1 / -1), compared as the server compares text.
    bool yes(const char* name) const
    {
        const QVariant v = value(name);
        // Null is no; any non-zero integer is yes, not only 1 and -1.
        if (v.isNull())
            return false;
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return v.toLongLong() != 0;
        // So "y" and "Y  " are yes, while "Yes", "N" and "1" given as text are no.
        return sameText(v.toString(), QStringLiteral("Y"));
    }

    static bool sameText(QString a, QString b)
    {
        // Only trailing blanks are dropped: "GET " equals "get", but " GET" does not.
        while (a.endsWith(QLatin1Char(' ')))
            a.chop(1);
        while (b.endsWith(QLatin1Char(' ')))
            b.chop(1);
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

// Marked noreturn so functions such as resolveSample may end on it without a return statement.
[[noreturn]] void raise(const QString& message)
{
    throw StatementError(message);
}

using Fn = std::function<ProcedureResult(Db&, const Args&)>;

struct Param {
    const char* name;
    // A required parameter that is missing raises in runProcedure, so its fallback is never used.
    bool required;
    QVariant fallback;   // value when not given
};

struct Procedure {
    const char* database;
    const char* name;
    std::vector<Param> params;
    Fn run;
    // Read-only procedures skip the transaction runProcedure otherwise opens.
    bool readOnly = false;
    // Empty in procedures(); procedureTable fills it with one entry per param, in the same order,
    // for matching argument names.
    std::vector<QByteArray> keys = {};   // the parameter names in lower case
};

ProcedureResult rowsOf(Rows rows)
{
    return {true, std::move(rows)};
}

// A result of exactly one row, as answered by the save, rack and batch procedures.
ProcedureResult oneRow(const QStringList& columns, const QList<QVariant>& row)
{
    Rows rows;
    rows.columns = columns;
    rows.append(row);
    return {true, std::move(rows)};
}

// The order matters: makeSaveSql numbers the rating parameters ?1, ?2, ... in this order and
// saveRatings binds the argument values in the same order; each name serves as both argument name
// and column name.
const QStringList VisualFields = {QStringLiteral("white_metal"), QStringLiteral("babbitt"),
                                  QStringLiteral("precipitate"), QStringLiteral("silt"),
                                  QStringLiteral("debris"), QStringLiteral("dirt"),
                                  QStringLiteral("appearance"), QStringLiteral("odor")};
const QStringList WaterFields = {QStringLiteral("h2o_emul"), QStringLiteral("h2o_free")};

// The spelling the tests table keeps for a group named in any case.
QString canonicalGroup(const QString& group)
{
    static const QStringList known = {QStringLiteral("VISUAL"), QStringLiteral("SPAT"), QStringLiteral("PrtCount"),
                                      QStringLiteral("KF"), QStringLiteral("TBN"), QStringLiteral("TAN Auto"),
                                      QStringLiteral("TAN MAN"), QStringLiteral("SpecGravity")};
    // Matched after trimming, ignoring case and trailing blanks: "tan auto " gives "TAN Auto". An
    // unknown group comes back trimmed but otherwise as written.
    for (const QString& k : known)
        if (Args::sameText(k, group.trimmed()))
            return k;
    return group.trimmed();
}

// The sample named by @labId, or by @labnumber with @labcode.
qint64 resolveSample(Db& db, const Args& a, const char* idName = "labid")
{
    // @labid wins when given: a lab id that does not exist raises even if @labnumber would find a
    // sample.
    if (const auto id = a.integer(idName)) {
        if (db.scalar(QStringLiteral("SELECT lab_id FROM sample WHERE lab_id = ?1"), {*id}).isNull())
            raise(QStringLiteral("Sample with lab id %1 not found.").arg(*id));
        return *id;
    }
    if (!a.isNull("labnumber")) {
        // The lab number is trimmed on the SQL side; a null @labcode matches any lab code.
        const QVariant id = db.scalar(QStringLiteral("SELECT lab_id FROM sample WHERE lab_number = trim(?1) "
                                                     "AND (?2 IS NULL OR lab_code = ?2)"),
                                      {a.text("labnumber"), a.value("labcode")});
        if (id.isNull())
            raise(QStringLiteral("Sample %1 not found.").arg(a.text("labnumber").trimmed()));
        return id.toLongLong();
    }
    raise(QStringLiteral("Procedure or function '%1' expects parameter '@labId' or '@labnumber', which was not supplied.")
              .arg(a.procedure));
}

// ---- lab ---------------------------------------------------------------

ProcedureResult validatePassword(Db& db, const Args& a)
{
    // Candidates are the lab's undismissed employees with a stored hash, in employee-number order,
    // so when two share a password the lowest number wins.
    const Rows candidates = db.query(
        QStringLiteral("SELECT emp_num, is_admin, first_name, last_name, func_group, password_hash FROM employee "
                       "WHERE lab_code = ?1 AND dismissed = 'N' AND password_hash IS NOT NULL ORDER BY emp_num"),
        {a.text("labcode")});
    Rows out;
    // The columns are set even when no row follows, so a failed login answers with an empty result
    // that still has its header.
    out.columns = {QStringLiteral("EMP_NUM"), QStringLiteral("ISADMIN"), QStringLiteral("FIRSTNAME"),
                   QStringLiteral("LASTNAME"), QStringLiteral("Zub_Func")};
    const QString password = a.text("UserPassword");
    // An empty password matches nobody without any hash being checked.
    if (!password.isEmpty()) {
        for (qsizetype r = 0; r < candidates.count(); ++r) {
            // Exact comparison: case and blanks count.
            if (passwordMatches(password, candidates.at(r, 5).toString())) {
                out.append({candidates.at(r, 0), candidates.at(r, 1), candidates.at(r, 2), candidates.at(r, 3),
                            candidates.at(r, 4)});
                break;
            }
        }
    }
    return rowsOf(out);
}

ProcedureResult tgrpQuery(Db& db, const Args& a)
{
    const qint64 labId = a.requiredInteger("labid");
    // LEFT JOIN: a sample without a screen_result row still answers one row, with null ratings.
    // The computed flags use -1 for yes and 0 for no, and a stored status_image wins over the
    // computed one. An unknown lab id, or one in another lab when @labcode is given, answers no
    // rows.
    return rowsOf(db.query(QStringLiteral(
        "SELECT r.appearance AS APPEARANCE, r.babbitt AS BABBITT, r.debris AS DEBRIS, r.dirt AS DIRT, "
        "r.h2o_emul AS H2O_EMUL, r.h2o_free AS H2O_FREE, r.odor AS ODOR, r.precipitate AS PRECIPITATE, "
        "r.silt AS SILT, r.white_metal AS WHITE_METAL, "
        "coalesce(r.status_image, CASE WHEN EXISTS (SELECT 1 FROM lab_tracking t WHERE t.lab_id = s.lab_id "
        "  AND t.test_group = 'VISUAL' AND t.do_picture = 1 AND t.status <> 'DONE') THEN -1 ELSE 0 END) AS STATUS_IMAGE, "
        "CASE WHEN EXISTS (SELECT 1 FROM lab_tracking t WHERE t.lab_id = s.lab_id AND t.test_group = 'VISUAL' "
        "  AND t.status = 'READY') THEN -1 ELSE 0 END AS STATUS_VISUAL, "
        "CASE WHEN EXISTS (SELECT 1 FROM lab_tracking t WHERE t.lab_id = s.lab_id AND t.test_group = 'SPAT' "
        "  AND t.status = 'READY') THEN -1 ELSE 0 END AS STATUS_SPAT "
        "FROM sample s LEFT JOIN screen_result r ON r.lab_id = s.lab_id "
        "WHERE s.lab_id = ?1 AND (?2 IS NULL OR s.lab_code = ?2)"),
        {labId, a.value("labcode")}));
}

// The status and priority a save answers with.
ProcedureResult saveAnswer(Db& db, qint64 labId, const QString& group, qint64 runNo)
{
    // Ordering by (run_no = ?3) DESC puts the requested run first, then the others newest first:
    // with runs 1, 2 and 3, run number 2 answers run 2, and 0 or an unknown number answers run 3.
    const QVariant status = db.scalar(QStringLiteral("SELECT status FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                                                     "ORDER BY (run_no = ?3) DESC, run_no DESC LIMIT 1"),
                                      {labId, group, runNo});
    const QVariant priority = db.scalar(QStringLiteral("SELECT priority FROM sample WHERE lab_id = ?1"), {labId});
    // READY and NORMAL are answered when the sample has no such run or no priority, or does not
    // exist.
    return oneRow({QStringLiteral("LAB_STATUS"), QStringLiteral("SAMPLE_PRIORITY")},
                  {status.isNull() ? QStringLiteral("READY") : status.toString(),
                   priority.isNull() ? QStringLiteral("NORMAL") : priority.toString()});
}

// The SQL of a save, built once per group from its rating columns.
struct SaveSql {
    QString store;         // ratings ?1..?n (null keeps), employee ?n+1, date ?n+2, lab id ?n+3
    QString groupStatus;   // the group's status from the stored ratings
    QString doneRule;      // 1 when the stored group is complete
};

// For the water group (two fields, who "spat") store becomes UPDATE screen_result SET h2o_emul =
// coalesce(?1, h2o_emul), h2o_free = coalesce(?2, h2o_free), spat_emp_num = coalesce(?3,
// spat_emp_num), spat_date = ?4 WHERE lab_id = ?5, and groupStatus sets status_spat to 0 when both
// columns are filled and -1 otherwise.
SaveSql makeSaveSql(const QStringList& fields, const QString& who, const QString& statusColumn, const QString& done)
{
    SaveSql sql;
    QString set;
    QStringList allStored;
    int n = 0;
    for (const QString& f : fields) {
        // The first arg fills both %1 markers with the column name, the second the parameter
        // number.
        set += QStringLiteral("%1 = coalesce(?%2, %1), ").arg(f).arg(++n);
        allStored << f + QStringLiteral(" IS NOT NULL");
    }
    // The date is overwritten on every save, while a null employee keeps the stored one.
    set += QStringLiteral("%1_emp_num = coalesce(?%2, %1_emp_num), %1_date = ?%3").arg(who).arg(n + 1).arg(n + 2);
    sql.store = QStringLiteral("UPDATE screen_result SET %1 WHERE lab_id = ?%2").arg(set).arg(n + 3);
    sql.groupStatus = QStringLiteral("UPDATE screen_result SET %1 = CASE WHEN %2 THEN 0 ELSE -1 END WHERE lab_id = ?1")
                          .arg(statusColumn, allStored.join(QStringLiteral(" AND ")));
    sql.doneRule = QStringLiteral("SELECT %1 FROM screen_result WHERE lab_id = ?1").arg(done);
    return sql;
}

const SaveSql& saveSql(bool visual)
{
    // Function-local statics: each SQL text is built once, on first use, and their initialisation
    // is thread-safe.
    static const SaveSql visualSql = makeSaveSql(VisualFields, QStringLiteral("visual"), QStringLiteral("status_visual"),
                                                 QStringLiteral("status_visual = 0 AND coalesce(status_image, 0) = 0"));
    static const SaveSql waterSql = makeSaveSql(WaterFields, QStringLiteral("spat"), QStringLiteral("status_spat"),
                                                QStringLiteral("status_spat = 0"));
    return visual ? visualSql : waterSql;
}

// Stores the ratings a save sends; a null rating keeps the stored one.  The
// group's test becomes DONE when the caller says it is complete, or when the
// stored ratings now complete it (and, for the visual group, no picture is
// outstanding).  Nothing ever turns a finished test back to READY.
ProcedureResult saveRatings(Db& db, const Args& a, const QString& group, const QStringList& fields)
{
    const qint64 labId = a.requiredInteger("labid");
    // A missing run number becomes 0; unless a run 0 exists, the run lookups below then fall back
    // to the latest run.
    const qint64 runNo = a.integer("runno").value_or(0);
    const auto empNum = a.integer("empnum");
    const bool visual = group == QLatin1String("VISUAL");
    // An unknown lab id stores nothing and answers the READY/NORMAL defaults.
    if (db.scalar(QStringLiteral("SELECT lab_id FROM sample WHERE lab_id = ?1"), {labId}).isNull())
        return saveAnswer(db, labId, group, runNo);

    bool anyGiven = false;
    for (const QString& f : fields)
        anyGiven = anyGiven || !a.value(f.toLatin1().constData()).isNull();
    // With no rating and no completion flag the call changes nothing, not even the date or
    // employee.
    if (!anyGiven && !a.yes("completed"))
        return saveAnswer(db, labId, group, runNo);   // a position never opened: nothing to store

    // Makes sure a row exists so the UPDATE below has one to change; an existing row is left
    // alone.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO screen_result (lab_id) VALUES (?1)"), {labId});
    QVariantList values;
    for (const QString& f : fields)
        values << a.textOrNull(f.toLatin1().constData());
    // Bound after the ratings as ?n+1 employee, ?n+2 save time and ?n+3 lab id, matching
    // makeSaveSql's numbering; the ratings themselves are bound as text.
    values << (empNum ? QVariant(*empNum) : QVariant()) << nowText() << labId;
    const SaveSql& sql = saveSql(visual);
    db.execute(sql.store, values);
    if (visual) {
        // Unlike the ratings, a given image status replaces the stored one directly; a null one
        // keeps it.
        if (const auto image = a.integer("status_image"))
            db.execute(QStringLiteral("UPDATE screen_result SET status_image = ?1 WHERE lab_id = ?2"), {*image, labId});
    }
    // Runs before the done rule so that rule reads the freshly computed group status.
    db.execute(sql.groupStatus, {labId});
    const bool storedComplete = db.scalar(sql.doneRule, {labId}).toInt() == 1;
    // A visual save with all eight ratings stored and status_image 0 or null is complete even when
    // @completed is N; a missing rating or status_image -1 leaves it open unless @completed is Y.
    if (a.yes("completed") || storedComplete) {
        // Same run choice as saveAnswer: the requested run if it exists, else the newest.
        const QVariant run = db.scalar(QStringLiteral("SELECT run_no FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                                                      "ORDER BY (run_no = ?3) DESC, run_no DESC LIMIT 1"),
                                       {labId, group, runNo});
        // A group with no run gets no tracking change. The status <> 'DONE' test keeps an already
        // finished run's first completion date and employee.
        if (!run.isNull())
            db.execute(QStringLiteral("UPDATE lab_tracking SET status = 'DONE', date_completed = ?1, emp_num = ?2 "
                                      "WHERE lab_id = ?3 AND test_group = ?4 AND run_no = ?5 AND status <> 'DONE'"),
                       {nowText(), empNum ? QVariant(*empNum) : QVariant(), labId, group, run});
    }
    return saveAnswer(db, labId, group, runNo);
}

ProcedureResult spatSave(Db& db, const Args& a)
{
    return saveRatings(db, a, QStringLiteral("SPAT"), WaterFields);
}

ProcedureResult visualSave(Db& db, const Args& a)
{
    return saveRatings(db, a, QStringLiteral("VISUAL"), VisualFields);
}

ProcedureResult testAction(Db& db, const Args& a)
{
    // The action is compared trimmed and upper-cased, so " redo" counts as REDO.
    const qint64 labId = resolveSample(db, a);
    const QString group = canonicalGroup(a.text("testgrp"));
    const QString action = a.text("testaction").trimmed().toUpper();
    // Null when the sample has no run of this group yet.
    const QVariant latest = db.scalar(QStringLiteral("SELECT max(run_no) FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2"),
                                      {labId, group});
    if (action == QLatin1String("REMOVE") || action == QLatin1String("DELETE") || action == QLatin1String("CANCEL")) {
        if (latest.isNull())
            raise(QStringLiteral("The sample has no %1 test.").arg(group));
        // Closes the latest run whatever its status and appends the action to its comments: null
        // comments become "CANCEL", and "late" becomes "late; CANCEL".
        db.execute(QStringLiteral("UPDATE lab_tracking SET status = 'DONE', date_completed = ?1, emp_num = ?2, "
                                  "comments = coalesce(comments || '; ', '') || ?3 "
                                  "WHERE lab_id = ?4 AND test_group = ?5 AND run_no = ?6"),
                   {nowText(), a.value("empnum"), action, labId, group, latest});
    } else if (action == QLatin1String("REDO") || action == QLatin1String("RETEST")) {
        // A new READY run numbered one past the latest (1 when there is none), wanting a picture
        // only for VISUAL; the action word is stored as both class and comment.
        db.execute(QStringLiteral("INSERT INTO lab_tracking (lab_id, test_group, run_no, status, do_picture, class, comments, emp_num, date_added) "
                                  "VALUES (?1, ?2, ?3, 'READY', ?4, ?5, ?5, ?6, ?7)"),
                   {labId, group, latest.isNull() ? 1 : latest.toLongLong() + 1,
                    group == QLatin1String("VISUAL") ? 1 : 0, action, a.value("empnum"), nowText()});
    } else {
        // Raised before anything is written; the transaction is rolled back anyway.
        raise(QStringLiteral("Unknown test action '%1'.").arg(a.text("testaction")));
    }
    // Run number 0 makes saveAnswer report the latest run's status.
    return saveAnswer(db, labId, group, 0);
}

ProcedureResult insertTest(Db& db, const Args& a)
{
    const qint64 labId = resolveSample(db, a);
    const QString group = canonicalGroup(a.text("testgrp"));
    if (group.isEmpty())
        raise(QStringLiteral("No test group given."));
    // A REDO class, in any case and with trailing blanks, may add a run while another is still
    // READY; with any other class that case raises.
    const bool redo = Args::sameText(a.text("class"), QStringLiteral("REDO"));
    const QVariant open = db.scalar(QStringLiteral("SELECT run_no FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2 "
                                                   "AND status = 'READY'"),
                                    {labId, group});
    if (!open.isNull() && !redo)
        raise(QStringLiteral("The sample already has an outstanding %1 test.").arg(group));
    const QVariant latest = db.scalar(QStringLiteral("SELECT max(run_no) FROM lab_tracking WHERE lab_id = ?1 AND test_group = ?2"),
                                      {labId, group});
    // Run numbers grow by one per group: with runs 1 and 2 the new run is 3.
    const qint64 runNo = latest.isNull() ? 1 : latest.toLongLong() + 1;
    // Only VISUAL runs want a picture; the group was canonicalised above, so "visual" qualifies
    // too.
    db.execute(QStringLiteral("INSERT INTO lab_tracking (lab_id, test_group, run_no, status, do_picture, class, comments, date_added) "
                              "VALUES (?1, ?2, ?3, 'READY', ?4, ?5, ?6, ?7)"),
               {labId, group, runNo, group == QLatin1String("VISUAL") ? 1 : 0, a.textOrNull("class"),
                a.textOrNull("comments"), nowText()});
    // @return_status defaults to N, and then the call answers with no result at all.
    if (!a.yes("return_status"))
        return {};
    return oneRow({QStringLiteral("STATUS"), QStringLiteral("LAB_ID"), QStringLiteral("RUN_NO")},
                  {QStringLiteral("READY"), labId, runNo});
}

// A count argument: null or blank text gives null, a non-text value is converted to a double (an
// integer 5 gives 5.0), and text is parsed after trimming with a dot as decimal separator, so
// "1,5" raises a conversion error.
QVariant countValue(const Args& a, const char* name)
{
    const QVariant v = a.value(name);
    if (v.isNull())
        return {};
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        raise(QStringLiteral("Error converting data type varchar to numeric (parameter @%1).").arg(QLatin1String(name)));
    return d;
}

ProcedureResult importParticleCount(Db& db, const Args& a)
{
    // Both @labnumber (trimmed) and @labcode must match; a missing sample raises and the
    // transaction rolls back.
    const Rows sample = db.query(QStringLiteral("SELECT lab_id, lab_code FROM sample WHERE lab_number = trim(?1) AND lab_code = ?2"),
                                 {a.text("labnumber"), a.text("labcode")});
    if (sample.isEmpty())
        raise(QStringLiteral("Sample %1 not found.").arg(a.text("labnumber").trimmed()));
    const qint64 labId = sample.at(0, 0).toLongLong();
    // The newest particle-count run is used whatever its status, so importing again for a finished
    // run adds another pc_result row and refreshes its completion date.
    const QVariant run = db.scalar(QStringLiteral("SELECT max(run_no) FROM lab_tracking WHERE lab_id = ?1 AND test_group = 'PrtCount'"),
                                   {labId});
    if (run.isNull())
        raise(QStringLiteral("The sample has no particle-count test."));
    // Seventeen values bound ?1 to ?17 in the column order of the INSERT below; lookups ignore
    // case, so "sampleVolume" finds its lower-case key.
    QVariantList values{labId, run, a.textOrNull("instrumentid"), a.textOrNull("filename"), a.textOrNull("method"),
                        countValue(a, "sampleVolume"), countValue(a, "factorVolume")};
    for (const char* n : {"pc2m", "pc5m", "pc15m", "pc25m", "pc50m", "pc100m", "pc200m"})
        values << countValue(a, n);
    // Employee, test flag as 1 or 0, and import time.
    values << a.value("empnum") << (a.yes("test") ? 1 : 0) << nowText();
    db.execute(QStringLiteral("INSERT INTO pc_result (lab_id, run_no, instrument_id, file_name, method, sample_volume, factor_volume, "
                              "pc2m, pc5m, pc15m, pc25m, pc50m, pc100m, pc200m, emp_num, is_test, imported_at) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)"),
               values);
    db.execute(QStringLiteral("UPDATE lab_tracking SET status = 'DONE', date_completed = ?1, emp_num = ?2 "
                              "WHERE lab_id = ?3 AND test_group = 'PrtCount' AND run_no = ?4"),
               {nowText(), a.value("empnum"), labId, run});
    // Answers DONE with the sample's lab code as stored.
    return oneRow({QStringLiteral("STATUS"), QStringLiteral("LAB_ID"), QStringLiteral("LAB_CODE"), QStringLiteral("RUN_NO")},
                  {QStringLiteral("DONE"), labId, sample.at(0, 1), run});
}

// ---- labrack -----------------------------------------------------------

ProcedureResult rackContents(Db& db, const Args& a)
{
    // Made once: a new copy would be converted and hashed on every load.
    static const QString sql = QString::fromLatin1(RackContentsSql);
    // Binds rack description, group and test flag as ?1..?3 of RackContentsSql; @test defaults to
    // N, so test racks stay hidden unless asked for.
    return rowsOf(db.query(sql,
        {a.text("rack_desc"), a.text("test_group"), a.yes("test") ? 1 : 0}));
}

ProcedureResult rackAcquisition(Db& db, const Args& a)
{
    const qint64 rackId = a.requiredInteger("rack_id");
    const qint64 empNum = a.requiredInteger("emp_num");
    const QString station = a.text("station").trimmed();
    const QString action = a.text("action");
    // ERROR in the answer: 0 done, 1 held by someone else, 2 unknown action, -1 no such rack.
    const QStringList columns = {QStringLiteral("ERROR"), QStringLiteral("CURR_USER"), QStringLiteral("CURR_STATION"),
                                 QStringLiteral("MESSAGE")};
    static const QString holderSql = QString::fromLatin1(RackHolderSql);
    static const QString takeSql = QString::fromLatin1(RackTakeSql);
    const Rows rack = db.query(holderSql, {rackId});
    if (rack.isEmpty())
        return oneRow(columns, {-1, QVariant(), QVariant(), QStringLiteral("Rack %1 not found").arg(rackId)});
    const QString name = rack.at(0, 0).toString();
    const QVariant holder = rack.at(0, 1);
    const QVariant holderStation = rack.at(0, 2);
    // A rack counts as free only when curr_user is null, whatever its station or status.
    const bool free = holder.isNull();
    // Stations compare ignoring case and trailing blanks, and the holder counts as the same person
    // only at the same station: a rack held by 17 at "KF" is sameHolder for 17 at "kf " but not
    // for 17 at "TBN".
    const bool sameStation = !free && Args::sameText(holderStation.toString(), station);
    const bool sameHolder = sameStation && holder.toLongLong() == empNum;
    auto inUse = [&] {
        return oneRow(columns, {1, holder, holderStation,
                                QStringLiteral("Rack %1 is in use by %2 (%3)").arg(name, holder.toString(), holderStation.toString())});
    };
    // GET on a free rack, or by its own holder, takes it again and stamps a new acquisition time;
    // anyone else gets error 1 with the holder's details.
    if (Args::sameText(action, QStringLiteral("GET"))) {
        if (!free && !sameHolder)
            return inUse();
        db.execute(takeSql,
                   {empNum, station, nowText(), rackId});
        return oneRow(columns, {0, empNum, station,
                                QStringLiteral("Rack %1 acquired by %2 (%3)").arg(name).arg(empNum).arg(station)});
    }
    if (Args::sameText(action, QStringLiteral("PUT"))) {
        if (free)
            return oneRow(columns, {0, QVariant(), QVariant(), QStringLiteral("Rack %1 was not held").arg(name)});
        // Any technician of the holding station kind may release it, so that a
        // lock followed by another technician's login cannot keep it held.
        if (!sameStation)
            return inUse();
        db.execute(QStringLiteral("UPDATE rack SET curr_user = NULL, curr_station = NULL, acquired_at = NULL, "
                                  "rack_status = 'AVAILABLE' WHERE rack_id = ?1"),
                   {rackId});
        return oneRow(columns, {0, QVariant(), QVariant(), QStringLiteral("Rack %1 released").arg(name)});
    }
    // Actions match ignoring case and trailing blanks, so "get " works; any other word answers 2
    // with the current holder.
    return oneRow(columns, {2, holder, holderStation, QStringLiteral("Unknown action '%1'").arg(action)});
}

ProcedureResult rackPriorities(Db& db, const Args& a)
{
    // Lists, in the fixed order RETEST, RUSH, URGENT, CRITICAL, the priorities that have at least
    // one READY run on a rack of the lab (test racks only when @test is yes); a null group means
    // any group. Other priority values never appear.
    return rowsOf(db.query(QStringLiteral(
        "SELECT p.name AS PRIORITY FROM (SELECT 'RETEST' AS name, 1 AS ord UNION ALL SELECT 'RUSH', 2 "
        "  UNION ALL SELECT 'URGENT', 3 UNION ALL SELECT 'CRITICAL', 4) p "
        "WHERE EXISTS (SELECT 1 FROM sample s JOIN rack r ON r.rack_id = s.rack_id JOIN lab_tracking t ON t.lab_id = s.lab_id "
        "  WHERE r.lab_code = ?1 AND (r.is_test = 0 OR ?3 = 1) AND s.priority = p.name AND t.status = 'READY' "
        "  AND (?2 IS NULL OR t.test_group = ?2)) "
        "ORDER BY p.ord"),
        {a.text("lab_code").trimmed(), a.textOrNull("test_group"), a.yes("test") ? 1 : 0}));
}

// An explicit @test_group wins; otherwise a @spat or @visual flag of -1 picks that group, SPAT
// first; otherwise null, meaning every group. Non-numeric text in either flag raises a conversion
// error.
QVariant stationGroup(const Args& a)
{
    if (!a.isNull("test_group"))
        return a.text("test_group");
    if (a.integer("spat").value_or(0) == -1)
        return QStringLiteral("SPAT");
    if (a.integer("visual").value_or(0) == -1)
        return QStringLiteral("VISUAL");
    return {};
}

ProcedureResult outstandingRacks(Db& db, const Args& a)
{
    // Stable order: the rack's earliest received sample (whatever its state),
    // then its name.
    static const QString sql = QString::fromLatin1(OutstandingRacksSql);
    // A null priority means any priority; @test defaults to N, hiding test racks.
    return rowsOf(db.query(sql,
        {a.text("lab_code").trimmed(), stationGroup(a), a.textOrNull("priority"), a.yes("test") ? 1 : 0}));
}

ProcedureResult rackSample(Db& db, const Args& a)
{
    // Each matching sample is listed with its rack and position when at least one of its runs
    // passes the group and status filters; a null filter matches anything, @status defaults to
    // READY, and a null @lab_id allows any lab id.
    return rowsOf(db.query(QStringLiteral(
        "SELECT r.rack_desc AS RACK_DESC, r.rack_id AS RACK_ID, s.position AS POSITION, s.lab_id AS LAB_ID "
        "FROM sample s JOIN rack r ON r.rack_id = s.rack_id "
        "WHERE s.lab_number = trim(?1) AND s.lab_code = ?2 AND (?3 IS NULL OR s.lab_id = ?3) AND (r.is_test = 0 OR ?6 = 1) "
        "  AND EXISTS (SELECT 1 FROM lab_tracking t WHERE t.lab_id = s.lab_id AND (?4 IS NULL OR t.test_group = ?4) "
        "    AND (?5 IS NULL OR t.status = ?5)) "
        "ORDER BY r.rack_id"),
        {a.text("lab_number"), a.text("lab_code").trimmed(), a.integer("lab_id") ? QVariant(*a.integer("lab_id")) : QVariant(),
         a.textOrNull("test_group"), a.textOrNull("status"), a.yes("test") ? 1 : 0}));
}

ProcedureResult particleHistory(Db& db, const Args& a)
{
    // Newest run first, and within a run the newest import first, so a re-imported count comes
    // before earlier imports of that run.
    return rowsOf(db.query(QStringLiteral(
        "SELECT s.lab_number AS LAB_NUMBER, p.lab_id AS LAB_ID, p.run_no AS RUN_NO, p.imported_at AS IMPORTED_AT, "
        "p.sample_volume AS SAMPLE_VOLUME, p.pc2m AS PC2M, p.pc5m AS PC5M, p.pc15m AS PC15M, p.pc25m AS PC25M, "
        "p.pc50m AS PC50M, p.pc100m AS PC100M, p.pc200m AS PC200M, p.emp_num AS EMP_NUM "
        "FROM pc_result p JOIN sample s ON s.lab_id = p.lab_id "
        "WHERE s.lab_code = ?1 AND s.lab_number = trim(?2) ORDER BY p.run_no DESC, p.pc_id DESC"),
        {a.text("labCode").trimmed(), a.text("labNumber")}));
}

// Error codes of the batch answers: 0 done, 1 not found, 2 batch already closed.
const QStringList ErrorColumns = {QStringLiteral("ERROR"), QStringLiteral("MESSAGE")};

ProcedureResult batchSampleDelete(Db& db, const Args& a)
{
    const qint64 batch = a.requiredInteger("batch_id");
    const qint64 position = a.requiredInteger("position");
    // A batch counts as closed once Date_Completed is set; positions of a closed batch are not
    // deleted here.
    const Rows log = db.query(QStringLiteral("SELECT Date_Completed FROM instrument_batch_log WHERE batch_id = ?1"), {batch});
    if (log.isEmpty())
        return oneRow(ErrorColumns, {1, QStringLiteral("Batch not found")});
    if (!log.at(0, 0).isNull())
        return oneRow(ErrorColumns, {2, QStringLiteral("Batch closed")});
    // When execute reports no row deleted, the position is answered as not found.
    if (db.execute(QStringLiteral("DELETE FROM instrument_batch_sample WHERE batch_id = ?1 AND position = ?2"),
                   {batch, position}) == 0)
        return oneRow(ErrorColumns, {1, QStringLiteral("Position not found")});
    return oneRow(ErrorColumns, {0, QString()});
}

ProcedureResult batchRacksAvailable(Db& db, const Args& a)
{
    // Non-test racks with a READY run of the group for which isNumeric(weight) is 1; a sample
    // already in an open batch of this instrument, matched by lab number as sample_id, is left
    // out, and a rack whose samples are all left out disappears.
    return rowsOf(db.query(QStringLiteral(
        "SELECT r.rack_id AS RACK_ID, r.rack_desc AS RACK_DESC, count(DISTINCT s.lab_id) AS SAMPLE_COUNT "
        "FROM rack r JOIN sample s ON s.rack_id = r.rack_id JOIN lab_tracking t ON t.lab_id = s.lab_id "
        "WHERE t.test_group = ?2 AND t.status = 'READY' AND isNumeric(t.weight) = 1 AND r.is_test = 0 "
        "  AND NOT EXISTS (SELECT 1 FROM instrument_batch_sample b JOIN instrument_batch_log l ON l.batch_id = b.batch_id "
        "    WHERE b.sample_id = s.lab_number AND l.Date_Completed IS NULL AND l.instrument_id = ?1) "
        "GROUP BY r.rack_id ORDER BY r.rack_desc"),
        {a.text("instrument_id").trimmed(), a.text("test_group").trimmed()}));
}

ProcedureResult batchSamples(Db& db, const Args& a)
{
    QVariant batch = a.integer("batch_id") ? QVariant(*a.integer("batch_id")) : QVariant();
    Rows out;
    out.columns = {QStringLiteral("ERROR"), QStringLiteral("MESSAGE"), QStringLiteral("BATCH_ID"), QStringLiteral("BATCH_NAME"),
                   QStringLiteral("POSITION"), QStringLiteral("SAMPLE_ID"), QStringLiteral("SAMPLE_TYPE"),
                   QStringLiteral("WEIGHT"), QStringLiteral("EMP_NUM")};
    // Without @batch_id the newest batch of this instrument, group and lab with neither a
    // completion date nor a file name is used; when there is none the answer has the columns and
    // no rows.
    if (batch.isNull()) {
        batch = db.scalar(QStringLiteral("SELECT batch_id FROM instrument_batch_log WHERE instrument_id = ?1 AND test_group = ?2 "
                                         "AND lab_code = ?3 AND Date_Completed IS NULL AND fileName IS NULL "
                                         "ORDER BY batch_id DESC LIMIT 1"),
                          {a.text("instrument_id").trimmed(), a.text("test_group").trimmed(), a.text("lab_code").trimmed()});
        if (batch.isNull())
            return rowsOf(out);
    } else if (db.scalar(QStringLiteral("SELECT batch_id FROM instrument_batch_log WHERE batch_id = ?1"), {batch}).isNull()) {
        // A given id that does not exist answers a single error row.
        out.append({1, QStringLiteral("Batch %1 not found").arg(batch.toString()), batch, QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        return rowsOf(out);
    }
    // The first two selected columns give every row ERROR 0 and an empty MESSAGE.
    const Rows rows = db.query(QStringLiteral(
        "SELECT 0, '', l.batch_id, l.batch_name, b.position, b.sample_id, b.sample_type, b.weight, b.emp_num "
        "FROM instrument_batch_sample b JOIN instrument_batch_log l ON l.batch_id = b.batch_id "
        "WHERE b.batch_id = ?1 ORDER BY b.position"),
        {batch});
    // Only the values are copied: the query's own column names give way to out.columns, so the
    // nine selected expressions must stay in this order.
    out.values = rows.values;
    return rowsOf(out);
}

ProcedureResult batchClosed(Db& db, const Args& a)
{
    const qint64 batch = a.requiredInteger("batch_id");
    const Rows log = db.query(QStringLiteral("SELECT Date_Completed FROM instrument_batch_log WHERE batch_id = ?1"), {batch});
    if (log.isEmpty())
        return oneRow(ErrorColumns, {1, QStringLiteral("Batch %1 not found").arg(batch)});
    if (!log.at(0, 0).isNull())
        return oneRow(ErrorColumns, {2, QStringLiteral("Batch %1 is already closed").arg(batch)});
    // Closing stamps file name, completion and update date with one time; a null @completedBy is
    // stored as null, and a batch already closed was answered 2 above, unchanged.
    db.execute(QStringLiteral("UPDATE instrument_batch_log SET fileName = ?1, Date_Completed = ?2, Date_Updated = ?2, "
                              "completed_by = ?3 WHERE batch_id = ?4"),
               {a.text("file_name").trimmed(), nowText(), a.textOrNull("completedBy"), batch});
    return oneRow(ErrorColumns, {0, QString()});
}

// ",a,b,,": the slot before the first value and the two trailing empty ones
// are dropped, so slot k is row k.
QStringList listSlots(const QString& list)
{
    // The piece before the first comma is dropped whatever it holds, then at most two trailing
    // empties: ",a,,b,,," gives "a", "", "b", "". An empty string yields no slots.
    QStringList parts = list.split(QLatin1Char(','));
    if (!parts.isEmpty())
        parts.removeFirst();
    for (int i = 0; i < 2 && !parts.isEmpty() && parts.last().isEmpty(); ++i)
        parts.removeLast();
    return parts;
}

ProcedureResult batchSave(Db& db, const Args& a)
{
    const QStringList columns = {QStringLiteral("ERROR"), QStringLiteral("MESSAGE"), QStringLiteral("BATCH_ID"),
                                 QStringLiteral("BATCH_NAME")};
    const QString instrument = a.text("instrument_id").trimmed();
    const QString group = a.text("test_group").trimmed();
    QVariant batch = a.integer("batch_id") ? QVariant(*a.integer("batch_id")) : QVariant();
    QString name = a.text("batch_name").trimmed();
    // No @batch_id: a new open batch is created and its id read back with lastInsertId.
    if (batch.isNull()) {
        db.execute(QStringLiteral("INSERT INTO instrument_batch_log (batch_name, instrument_id, test_group, lab_code, Date_Created, Date_Updated) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?5)"),
                   {name.isEmpty() ? QVariant() : QVariant(name), instrument, group, a.text("lab_code").trimmed(), nowText()});
        batch = db.lastInsertId();
        if (name.isEmpty()) {
            // Default name: group upper-cased without blanks, a dash, and the id padded to four
            // digits, e.g. "TAN Auto" with id 7 gives "TANAUTO-0007"; ids past 9999 simply get
            // more digits.
            name = QStringLiteral("%1-%2").arg(group.toUpper().remove(QLatin1Char(' '))).arg(batch.toLongLong(), 4, 10, QLatin1Char('0'));
            db.execute(QStringLiteral("UPDATE instrument_batch_log SET batch_name = ?1 WHERE batch_id = ?2"), {name, batch});
        }
    } else {
        const Rows log = db.query(QStringLiteral("SELECT batch_name, Date_Completed FROM instrument_batch_log WHERE batch_id = ?1"),
                                  {batch});
        // An unknown batch answers 1 and a closed one 2, both before anything is written; a blank
        // @batch_name keeps the stored name.
        if (log.isEmpty())
            return oneRow(columns, {1, QStringLiteral("Batch %1 not found").arg(batch.toString()), batch, QVariant()});
        if (!log.at(0, 1).isNull())
            return oneRow(columns, {2, QStringLiteral("Batch %1 is closed").arg(batch.toString()), batch, log.at(0, 0)});
        if (name.isEmpty())
            name = log.at(0, 0).toString();
        db.execute(QStringLiteral("UPDATE instrument_batch_log SET batch_name = ?1, Date_Updated = ?2 WHERE batch_id = ?3"),
                   {name, nowText(), batch});
    }
    const QStringList ids = listSlots(a.text("sample_id"));
    const QStringList types = listSlots(a.text("sample_type"));
    const QStringList weights = listSlots(a.text("weight"));
    const QStringList emps = listSlots(a.text("emp_num"));
    // The batch's samples are replaced wholesale: every stored position is deleted and the lists
    // below are written again.
    db.execute(QStringLiteral("DELETE FROM instrument_batch_sample WHERE batch_id = ?1"), {batch});
    // Slot i as text, or null when the list is shorter or the slot is empty.
    auto slot = [](const QStringList& l, int i) { return i < l.size() && !l[i].isEmpty() ? QVariant(l[i]) : QVariant(); };
    // Slot i becomes position i + 1 and empty ids are skipped, so gaps remain: sample_id ",A,,B"
    // stores positions 1 and 3.
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i].isEmpty())
            continue;
        bool ok = false;
        const QVariant emp = slot(emps, i);
        // An employee slot that is missing or not a whole number is stored as null.
        const qint64 empNum = emp.toString().toLongLong(&ok);
        db.execute(QStringLiteral("INSERT INTO instrument_batch_sample (batch_id, position, sample_id, sample_type, weight, emp_num) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                   {batch, i + 1, ids[i], slot(types, i), slot(weights, i), ok ? QVariant(empNum) : QVariant()});
    }
    return oneRow(columns, {0, QString(), batch, name});
}

const std::vector<Procedure>& procedures()
{
    // Each entry: database, procedure name, parameters in declaration order with required flag and
    // fallback, function, read-only flag. Positional calls bind to this declaration order, and a
    // fallback is what the function sees for an argument left out.
    static const std::vector<Procedure> list = {
        {"lab", "validate_password", {{"source", false, {}}, {"UserPassword", true, {}}, {"labcode", true, {}}}, validatePassword, true},
        {"lab", "tgrp_query", {{"testgroup", false, {}}, {"labid", true, {}}, {"labcode", false, {}}, {"status", false, {}},
                               {"histories", false, {}}}, tgrpQuery, true},
        {"lab", "tgrp_Spat_upd", {{"labid", true, {}}, {"saveaction", false, {}}, {"empnum", false, {}}, {"testgroup", false, {}},
                                  {"h2o_emul", false, {}}, {"h2o_free", false, {}}, {"completed", false, QStringLiteral("N")},
                                  {"runno", false, {}}}, spatSave},
        {"lab", "tgrp_Visual_upd", {{"labid", true, {}}, {"saveaction", false, {}}, {"testgroup", false, {}}, {"empnum", false, {}},
                                    {"white_metal", false, {}}, {"babbitt", false, {}}, {"precipitate", false, {}},
                                    {"silt", false, {}}, {"debris", false, {}}, {"dirt", false, {}}, {"appearance", false, {}},
                                    {"odor", false, {}}, {"completed", false, QStringLiteral("N")}, {"runno", false, {}},
                                    {"status_image", false, {}}}, visualSave},
        {"lab", "labtrack_testaction", {{"empnum", false, {}}, {"labId", false, {}}, {"labnumber", false, {}},
                                        {"labcode", false, {}}, {"testgrp", true, {}}, {"testAction", true, {}}}, testAction},
        {"lab", "labtrack_insertTest", {{"labId", false, {}}, {"labnumber", false, {}}, {"labcode", false, {}},
                                        {"testgrp", true, {}}, {"Comments", false, {}}, {"class", false, {}},
                                        {"return_status", false, QStringLiteral("N")}}, insertTest},
        {"lab", "import_PC002", {{"labnumber", true, {}}, {"instrumentid", false, {}}, {"filename", false, {}},
                                 {"labcode", true, {}}, {"method", false, {}}, {"sampleVolume", false, {}},
                                 {"factorVolume", false, {}}, {"pc2m", false, {}}, {"pc5m", false, {}}, {"pc15m", false, {}},
                                 {"pc25m", false, {}}, {"pc50m", false, {}}, {"pc100m", false, {}}, {"pc200m", false, {}},
                                 {"empnum", false, {}}, {"test", false, QStringLiteral("N")}}, importParticleCount},
        {"labrack", "outstanding_rackTests", {{"rack_desc", true, {}}, {"test_group", true, {}}, {"weight_required", false, 0},
                                              {"showWeighed", false, 0}, {"test", false, QStringLiteral("N")}}, rackContents, true},
        {"labrack", "rack_acquisition_upd", {{"rack_id", true, {}}, {"emp_num", true, {}}, {"station", true, {}},
                                             {"action", true, {}}}, rackAcquisition},
        {"labrack", "get_rack_priority", {{"lab_code", true, {}}, {"test_group", false, {}}, {"spat", false, 0},
                                          {"visual", false, 0}, {"weight_required", false, 0}, {"isWeighed", false, 0},
                                          {"test", false, 0}}, rackPriorities, true},
        {"labrack", "outstanding_racks", {{"lab_code", true, {}}, {"test_group", false, {}}, {"priority", false, {}},
                                          {"spat", false, {}}, {"visual", false, {}}, {"weight_required", false, 0},
                                          {"isWeighed", false, 0}, {"test", false, QStringLiteral("N")}}, outstandingRacks, true},
        {"labrack", "Get_RackSample", {{"lab_number", true, {}}, {"lab_code", true, {}}, {"lab_id", false, {}},
                                       {"test_group", false, {}}, {"weight_required", false, 0}, {"showWeighed", false, 0},
                                       {"status", false, QStringLiteral("READY")}, {"test", false, QStringLiteral("N")}}, rackSample, true},
        {"labrack", "get_PC_History", {{"labCode", true, {}}, {"labNumber", true, {}}}, particleHistory, true},
        {"labrack", "set_Batch_Sample_del", {{"batch_id", true, {}}, {"position", true, {}}}, batchSampleDelete},
        {"labrack", "get_BatchRacks_Available", {{"instrument_id", true, {}}, {"test_group", true, {}}}, batchRacksAvailable, true},
        {"labrack", "get_batch_samples", {{"batch_id", false, {}}, {"lab_code", true, {}}, {"instrument_id", true, {}},
                                          {"test_group", true, {}}}, batchSamples, true},
        {"labrack", "Set_Batch_Closed", {{"batch_id", true, {}}, {"file_name", true, {}}, {"completedBy", false, {}}}, batchClosed},
        {"labrack", "set_batch_samples", {{"batch_id", false, {}}, {"batch_name", false, {}}, {"sample_id", true, {}},
                                          {"sample_type", false, {}}, {"weight", false, {}}, {"emp_num", false, {}},
                                          {"instrument_id", true, {}}, {"test_group", true, {}}, {"lab_code", true, {}}}, batchSave},
    };
    return list;
}

const std::vector<Procedure>& procedureTable()
{
    // A copy of procedures() with each parameter's lower-case key added, built once; runProcedure
    // matches argument names against these keys.
    static const std::vector<Procedure> table = [] {
        std::vector<Procedure> list = procedures();
        for (Procedure& p : list)
            for (const Param& param : p.params)
                p.keys.push_back(QByteArray(param.name).toLower());
        return list;
    }();
    return table;
}

}  // namespace

ProcedureResult runProcedure(Db& db, const Call& call)
{
    const Procedure* procedure = nullptr;
    // Both database and name must match, ignoring case; the first matching entry wins.
    for (const Procedure& p : procedureTable()) {
        if (call.name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0
            && call.database.compare(QLatin1String(p.database), Qt::CaseInsensitive) == 0) {
            procedure = &p;
            break;
        }
    }
    if (!procedure)
        raise(QStringLiteral("Could not find stored procedure '%1.dbo.%2'.").arg(call.database, call.name));

    Args args;
    args.procedure = QLatin1String(procedure->name);
    args.values.reserve(procedure->params.size());
    const size_t count = procedure->params.size();
    std::vector<bool> given(count, false);
    // Positional values bind in declaration order: two values for validate_password fill source
    // and UserPassword, and the missing labcode then raises as not supplied.
    if (call.positional) {
        if (call.values.size() > qsizetype(count))
            raise(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(call.name));
        for (int i = 0; i < call.values.size(); ++i) {
            args.values.emplace_back(procedure->keys[i], call.values[i]);
            given[i] = true;
        }
    } else {
        for (const auto& [name, value] : call.named) {
            // Named arguments match ignoring case after Latin-1 lower-casing; an unknown name
            // raises, and naming a parameter twice raises the too-many-arguments message.
            const QByteArray key = name.toLatin1().toLower();
            size_t at = 0;
            while (at < count && procedure->keys[at] != key)
                ++at;
            if (at == count)
                raise(QStringLiteral("@%1 is not a parameter for procedure %2.").arg(name, call.name));
            if (given[at])
                raise(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(call.name));
            args.values.emplace_back(key, value);
            given[at] = true;
        }
    }
    // Every parameter not given gets its fallback, or raises when required, so functions see each
    // declared name exactly once.
    for (size_t i = 0; i < count; ++i) {
        if (given[i])
            continue;
        const Param& p = procedure->params[i];
        if (p.required)
            raise(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                      .arg(call.name, QLatin1String(p.name)));
        args.values.emplace_back(procedure->keys[i], p.fallback);
    }

    // One statement reads a consistent picture by itself; procedures that
    // write run inside one transaction, rolled back when they raise an error.
    if (procedure->readOnly)
        return procedure->run(db, args);
    // IMMEDIATE asks for the write lock when the transaction begins rather than at its first
    // write.
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        ProcedureResult result = procedure->run(db, args);
        db.execute(QStringLiteral("COMMIT"));
        return result;
    } catch (...) {
        // A failing rollback is swallowed so that the procedure's own exception is the one
        // rethrown.
        try {
            db.run("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

}  // namespace labdb::detail
