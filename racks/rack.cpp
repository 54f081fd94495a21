/*
 * Keeps the rack at the bench and sends its statements to the laboratory database. Rack_Load runs
 * the outstanding-tests procedure, reads the header from the first row, and turns each row into a
 * position through Rack_Set. It pads empty positions so that each row stands at its POSITION where
 * it can, and it records the rows it could not place in four lists, which Load_Alert turns into
 * one message. Rack_Status_Update acquires or releases the rack and records who holds it; the
 * remaining statements return recordsets for their callers to read. Curr_Rack gives the one rack,
 * created on first use.
 */
#include "racks/rack.h"
#include "records/recordFactory.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// A column of a row that the load cannot use: Null where a value is needed,
// or a value that does not convert.
class ColumnError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QVariant required(const Recordset& rs, const char* column)
{
    // A Null value throws ColumnError, so the caller's step or first-row handler decides what the
    // row costs.
    const QVariant value = rs.field(QLatin1String(column));
    if (value.isNull())
        throw ColumnError(std::string(column) + " is Null");
    return value;
}

QString requiredText(const Recordset& rs, const char* column)
{
    return required(rs, column).toString();
}

qint16 requiredInt16(const Recordset& rs, const char* column)
{
    const QVariant value = required(rs, column);
    bool ok = false;
    // Any value that converts to a finite double is accepted and rounded to the nearest whole
    // number under the current rounding mode (by default 2.5 becomes 2 and 3.5 becomes 4), then
    // checked against the qint16 range.
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw ColumnError(std::string(column) + " is not a number");
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        throw ColumnError(std::string(column) + " is out of range");
    return qint16(rounded);
}

// The place a row names, counted from 0 (POSITION counts from 1); a place
// below the 16-bit range is an error, not a wrap to the top of it.
int placeOf(const Recordset& rs)
{
    // The subtraction is done in int, so a POSITION of -32768 gives -32769 and is refused.
    // POSITION 1 gives place 0.
    const int place = int(requiredInt16(rs, "POSITION")) - 1;
    if (place < -32768)
        throw ColumnError("POSITION is out of range");
    return place;
}

// A place beyond every place the answer could fill (20, and one more for
// each of its rows).  Building the rack up to it would cost thousands of
// empty positions for one bad row, and any nearer place would show the
// sample where it does not stand: such a row gets no position.
bool beyondReach(int place, const Recordset& rs)
{
    // Example: an answer of 5 rows accepts places 0 to 24, so POSITION 25 is within reach and
    // POSITION 26 is beyond it.
    return place >= 20 + rs.rowCount();
}

// The one rack; Curr_Rack creates it and Reset_Curr_Rack destroys it.
std::unique_ptr<Rack> theRack;

}  // namespace

// ---------------------------------------------------------------- positions

RackPositions& RackPositionList::Item(int k)
{
    // Positions count from 1: Item(1) is items_[0]. Zero, a negative k, or a k above Count()
    // throws out_of_range.
    if (k < 1 || k > Count())
        throw std::out_of_range("rack position " + std::to_string(k) + " does not exist");
    return *items_[std::size_t(k - 1)];
}

const RackPositions& RackPositionList::Item(int k) const
{
    // The const form goes through the same range check.
    return const_cast<RackPositionList*>(this)->Item(k);
}

RackPositions& RackPositionList::Add()
{
    // Each position has its own allocation, so a reference from Add or Item stays valid while more
    // positions are added.
    items_.push_back(std::make_unique<RackPositions>());
    return *items_.back();
}

void RackPositionList::Remove(int k)
{
    // The range check throws before erase, so erase only ever gets a position that exists.
    Item(k);  // range check
    items_.erase(items_.begin() + (k - 1));
}

void RackPositionList::Clear()
{
    items_.clear();
}

// ---------------------------------------------------------------- the rack

Rack::Rack()
{
    // Lab_Code comes from the install settings and is used by Rack_Outstanding_Tests and
    // Sample_Found; Initialize_pos does not clear it.
    Lab_Code = installSettings::value(installSettings::Default_Lab_Code);
    Initialize_pos();
}

void Rack::Initialize_pos()
{
    Rack_id.clear();
    Rack_Desc.clear();
    Pos_Release();
}

void Rack::Pos_Release()
{
    // Removes the first position until none are left.
    while (Pos.Count() > 0)
        Pos.Remove(1);
}

void Rack::Rack_Set(const Recordset* rRS, qint16 vPosition)
{
    QString targetWeight, status, priority, sampleDesc, componentCode, componentCategory,
        recLabCode;
    qint16 runNo = 0;
    QString labId = QStringLiteral("0");
    bool doPicture = false, pictureRequired = false, empty = true;

    // With no recordset the position is empty: status empty (so Active is false), Lab_Id "0", run
    // 0, and its record marked isEmpty.
    if (rRS) {
        const Recordset& rs = *rRS;
        const QVariant weight = rs.field(QStringLiteral("DESIRED_WEIGHT"));
        if (!weight.isNull())
            targetWeight = commonModule::Trim_Blanks(weight.toString());
        // In debug mode STATUS is not read at all; every row counts as READY.
        if (commonModule::Debug_Mode)
            status = QStringLiteral("READY");
        else
            status = commonModule::Trim_Blanks(requiredText(rs, "STATUS"));
        priority = commonModule::Trim_Blanks(requiredText(rs, "PRIORITY"));
        runNo = requiredInt16(rs, "RUN_NO");
        sampleDesc = requiredText(rs, "WORK_ORDER_NO");
        labId = requiredText(rs, "LAB_ID");
        recLabCode = requiredText(rs, "LAB_CODE");
        componentCode = commonModule::Trim_Blanks(requiredText(rs, "COMPONENT_CODE"));
        componentCategory = commonModule::Trim_Blanks(requiredText(rs, "COMPONENT_CATEGORY"));
        // DOPICTURE counts only when it is exactly 1; PICTURE_REQUIRED counts for any positive
        // value.
        doPicture = requiredInt16(rs, "DOPICTURE") == 1;
        pictureRequired = requiredInt16(rs, "PICTURE_REQUIRED") > 0;
        empty = false;
    }
    // PENDING is shown as DONE, and the initial status is recorded as DONE too.
    if (status == QLatin1String("PENDING"))
        status = QStringLiteral("DONE");

    // The position is built whole before it joins the rack, so a failure on
    // the way never leaves a half-set position or one without its record.
    auto position = std::make_unique<RackPositions>();
    position->Pos = vPosition;
    position->Status = status;
    position->Init_Status = status;
    position->Run_no = runNo;
    position->Priority = priority;
    position->Active = !status.isEmpty();
    position->Sample_Desc = sampleDesc;
    position->Lab_Id = labId;
    position->Component_Code = componentCode;
    position->Component_Category = componentCategory;
    position->doPicture = doPicture;
    position->Picture_Required = pictureRequired;
    position->TargetWeight = targetWeight;

    // The record type follows the current employee's station kind; when no record is given, the
    // position keeps none and the copy below is skipped.
    position->Rec = records::recordForStation(Curr_Employee().stationKind(), position->Sample_Desc);
    if (SampleRecord* rec = position->Rec.get()) {
        rec->Lab_Id = labId;
        rec->Lab_Code = recLabCode;
        rec->Run_no = runNo;
        rec->Priority = priority;
        rec->Status = status;
        rec->isEmpty = empty;
    }

    // Adding comes last, so a ColumnError from any field leaves Pos unchanged and Pos.Count()
    // still equal to the place the caller passes next.
    RackPositions& added = Pos.Add();
    added = std::move(*position);
}

void Rack::Rack_Load(const QString& sId, const QString& sTestGroup)
{
    Pos_Release();

    // The rack description and the trimmed test group go through Double_Quotes inside single
    // quotes. Scale stations add the weight parameters, and debug mode adds the test flag.
    QString statement = QStringLiteral("exec labrack.dbo.outstanding_rackTests ") +
                        QStringLiteral("@rack_desc = '") + commonModule::Double_Quotes(sId) + QStringLiteral("', ") +
                        QStringLiteral("@test_group = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(sTestGroup)) +
                        QStringLiteral("'");
    if (Curr_Employee().stationKind() == StationKind::Scale)
        statement += QStringLiteral(", @weight_required = 1, @showWeighed = 0 ");
    if (commonModule::Debug_Mode)
        statement += QStringLiteral(", @test = 'Y'");

    Recordset rs = dbModule::Get_Recordset(statement, true);

    auto forgetNamedRows = [this] {
        Unread_Rows.clear();
        Far_Rows.clear();
        Moved_Rows.clear();
        Further_Rows.clear();
    };
    // Everything from the previous load is cleared first, so a failed load never keeps the
    // previous rack's id, holder or named rows.
    forgetNamedRows();
    // Starts at the load time and only moves earlier, so with no dated rows Rack_Date is the time
    // of the load.
    QDateTime earliest = QDateTime::currentDateTime();
    Rack_Status.clear();
    Curr_User = QString();
    Curr_Station.clear();
    Rack_id.clear();

    auto fillUp = [this] {
        // Only pads up to 20 positions and never removes any, so a rack with rows past 20 keeps
        // them.
        while (Pos.Count() < 20)
            Rack_Set(nullptr, qint16(Pos.Count()));
    };
    // What the rack is left with when the rack contents cannot be read: no
    // rack to acquire, and 20 empty positions the screens can draw.
    auto refuse = [&](const QString& why) {
        // Leaves 20 empty positions and no header before throwing RackLoadError; Rack_Desc is left
        // unchanged.
        Pos_Release();
        Rack_Status.clear();
        Curr_User = QString();
        Curr_Station.clear();
        Rack_id.clear();
        forgetNamedRows();
        fillUp();
        Rack_Date = earliest;
        rs.close();
        throw RackLoadError(QStringLiteral("The rack \"%1\" could not be loaded.\r\n\r\n%2")
                                .arg(sId, why));
    };

    if (!rs.isOpen())
        refuse(QStringLiteral("The laboratory database did not give the rack's contents."));

    auto receivedEarlier = [&](const Recordset& row) {
        const QVariant received = row.field(QStringLiteral("RECEIVED_DATETIME"));
        // Null dates are skipped. A date that does not convert throws: on the first row this
        // refuses the load, and on later rows it loses only that row's date.
        if (received.isNull())
            return;
        const QDateTime when = received.toDateTime();
        if (!when.isValid())
            throw ColumnError("RECEIVED_DATETIME is not a date");
        if (when < earliest)
            earliest = when;
    };

    // From the first move on, a step that fails is passed over and the load
    // goes on: one bad row costs its own position, not the rack.
    auto step = [](auto&& work) {
        try {
            work();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // A row that is not shown on its own place is named, so that no sample
    // leaves the rack, or lands at a place not its own, without the
    // technician knowing: by its lab number, else its lab id, else its
    // number in the answer.
    int rowNumber = 1;
    auto rowName = [&] {
        // The fallback is "row N", where N counts the rows of the answer from 1; reading the name
        // columns is itself wrapped in step, so naming a row never fails.
        QString name = QStringLiteral("row %1").arg(rowNumber);
        step([&] {
            for (const char* column : {"WORK_ORDER_NO", "LAB_ID"}) {
                const QVariant value = rs.field(QLatin1String(column));
                if (!value.isNull() && !value.toString().trimmed().isEmpty()) {
                    name = value.toString().trimmed();
                    return;
                }
            }
        });
        return name;
    };
    // The row just added stands at the last position: named when the screen
    // has no such position, and when it is not the row's own (ownPlace empty
    // when its POSITION could not be read; else a POSITION of 0 or below,
    // one taken, or one below a place an earlier row filled).
    auto nameIfNotOnItsPlace = [&](std::optional<int> ownPlace) {
        // Example: rows with POSITION 1, 3 and 3. The first stands at 1. The second pads an empty
        // position 2 and stands at 3. The third has place 2, but Pos.Count() is already 3, so
        // nothing is padded and it lands at 4; it is recorded as position 3 shown at 4.
        const int shownAt = Pos.Count();
        const bool moved = ownPlace && *ownPlace != shownAt - 1;
        if (shownAt <= 20 && ownPlace && !moved)
            return;
        const QString name = rowName();
        // A row shown past 20 is recorded here, and it may also be listed as unread or moved;
        // Load_Alert names those two kinds only within 20.
        if (shownAt > 20)
            Further_Rows << FurtherRow{name, shownAt};
        if (!ownPlace)
            Unread_Rows << UnreadRow{name, shownAt};
        else if (moved)
            Moved_Rows << MovedRow{name, *ownPlace + 1, shownAt};
    };

    try {
        if (!rs.eof()) {
            // The header comes from the first row alone.
            Rack_id = required(rs, "RACK_ID").toString();
            const QVariant status = rs.field(QStringLiteral("CURRENT_RACK_STATUS"));
            if (!status.isNull())
                Rack_Status = status.toString();
            const QVariant user = rs.field(QStringLiteral("CURR_USER"));
            if (!user.isNull())
                Curr_User = user;
            const QVariant station = rs.field(QStringLiteral("CURR_STATION"));
            if (!station.isNull())
                Curr_Station = station.toString();

            // The first row: anything failing here means the rack's contents
            // cannot be trusted.
            const int place = placeOf(rs);
            // A first row beyond reach gets no position but is named; the load goes on with the
            // next row.
            if (beyondReach(place, rs)) {
                Far_Rows << FarRow{rowName(), place + 1};
            } else {
                // Empty positions are padded up to the row's place. A place of 0 or below pads
                // nothing, and the row then counts as moved.
                while (Pos.Count() < place)
                    Rack_Set(nullptr, qint16(Pos.Count()));
                Rack_Set(&rs, qint16(Pos.Count()));
                nameIfNotOnItsPlace(place);
            }
            receivedEarlier(rs);
        }
    } catch (const RackLoadError&) {
        // A RackLoadError passes through as it is, without being wrapped in a second message.
        throw;
    } catch (const std::exception& e) {
        // Any other failure on the first row refuses the load, naming the error's text.
        refuse(QStringLiteral("The first row of the rack's contents could not be read (%1).")
                   .arg(QString::fromStdString(e.what())));
    }

    // If moving past the first row fails, the loop never starts and the rack is only padded.
    bool more = step([&] { if (!rs.eof()) rs.moveNext(); });
    while (more) {
        bool atEnd = true;
        // A failure while reading eof ends the rows as if the end had been reached.
        if (!step([&] { atEnd = rs.eof(); }) || atEnd)
            break;
        ++rowNumber;
        // A place that cannot be read leaves the row at the next free place.
        int place = -1;
        const bool placed = step([&] { place = placeOf(rs); });
        if (placed && beyondReach(place, rs)) {
            Far_Rows << FarRow{rowName(), place + 1};
        } else {
            // Padding runs in its own step; if it fails, the row stands lower than its place and
            // is named as moved.
            step([&] {
                while (Pos.Count() < place)
                    Rack_Set(nullptr, qint16(Pos.Count()));
            });
            const bool added = step([&] { Rack_Set(&rs, qint16(Pos.Count())); });
            // A Rack_Set failure adds nothing, so the row is named with shownAt 0, which means it
            // is not shown.
            if (!added)
                Unread_Rows << UnreadRow{rowName(), 0};
            else
                nameIfNotOnItsPlace(placed ? std::optional<int>(place) : std::nullopt);
        }
        step([&] { receivedEarlier(rs); });
        // A failed move ends the loop, and the rows read so far are kept.
        more = step([&] { rs.moveNext(); });
    }

    // Padding and closing run in steps so the load still returns normally and sets Rack_Date.
    step(fillUp);
    step([&] { rs.close(); });
    Rack_Date = earliest;
}

QString Rack::Load_Alert() const
{
    const QString rack = Rack_Desc.trimmed();
    // A row put beyond position 20 is named with the places the screen
    // lacks, and only there.
    QStringList missing, unplaced, moved;
    for (const UnreadRow& row : Unread_Rows) {
        // shownAt 0 means the row never got a position; rows shown past 20 are left to the beyond
        // list.
        if (row.shownAt == 0)
            missing << row.sample;
        else if (row.shownAt <= 20)
            unplaced << QStringLiteral("%1 (at position %2)").arg(row.sample).arg(row.shownAt);
    }
    for (const MovedRow& row : Moved_Rows) {
        if (row.shownAt <= 20)
            moved << QStringLiteral("%1 (position %2, shown at %3)")
                         .arg(row.sample)
                         .arg(row.position)
                         .arg(row.shownAt);
    }
    // The screen has 20 places: the rows put further on and the rows beyond
    // reach are named together, in the order of their places.
    QList<std::pair<int, QString>> beyond;
    // Rows put past 20 are keyed by where they were shown, and rows beyond reach by their
    // POSITION. The stable sort keeps the further rows ahead of far rows with the same key; for
    // example, a further row at 21 and a far row at POSITION 30 are named in that order.
    for (const FurtherRow& row : Further_Rows)
        beyond.append({row.shownAt, row.sample});
    for (const FarRow& row : Far_Rows)
        beyond.append({row.position, row.sample});
    std::stable_sort(beyond.begin(), beyond.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList beyondNames;
    for (const auto& entry : std::as_const(beyond))
        beyondNames << entry.second;

    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("These samples of rack %1 could not be read and are not shown: %2")
                     .arg(rack, missing.join(QStringLiteral(", ")));
    if (!unplaced.isEmpty())
        parts << QStringLiteral("The position of these samples of rack %1 could not be read; they are shown "
                                "at the next free place: %2")
                     .arg(rack, unplaced.join(QStringLiteral(", ")));
    if (!moved.isEmpty())
        parts << QStringLiteral("These samples of rack %1 are not shown at their own position but at the "
                                "next free place: %2")
                     .arg(rack, moved.join(QStringLiteral(", ")));
    if (!beyondNames.isEmpty())
        parts << QStringLiteral("These samples stand beyond position 20 of rack %1 and are not shown: %2")
                     .arg(rack, beyondNames.join(QStringLiteral(", ")));
    // Each kind becomes its own paragraph; with nothing to report the result is empty.
    return parts.join(QStringLiteral("\r\n\r\n"));
}

// ---------------------------------------------------------------- statements

bool Rack::Rack_Status_Update(const QString& sAction)
{
    Employee& employee = Curr_Employee();
    // Stays NotSent unless a statement is actually run. Debug mode makes this employee the holder
    // without asking the database.
    statusOutcome_ = StatusOutcome::NotSent;
    if (commonModule::Debug_Mode) {
        Curr_User = employee.Emp_Num;
        Curr_Station = employee.Station;
        return true;
    }
    // Any action other than GET or PUT is refused without a statement.
    if (sAction != QLatin1String("GET") && sAction != QLatin1String("PUT"))
        return false;

    const QString empNum = QString::number(employee.Emp_Num);
    // Both go into the statement without quotes: anything but a whole number
    // could change what the database runs.
    if (!commonModule::Is_Whole_Number(Rack_id) || !commonModule::Is_Whole_Number(empNum)) {
        commonModule::Show_Alert(
            QStringLiteral("The rack id \"%1\" is not a number; the rack was not %2.")
                .arg(Rack_id, sAction == QLatin1String("GET") ? QStringLiteral("acquired")
                                                              : QStringLiteral("released")));
        return false;
    }

    const QString statement =
        QStringLiteral("exec labrack.dbo.rack_acquisition_upd @rack_id = ") + Rack_id +
        QStringLiteral(", ") + QStringLiteral("@emp_num = ") + empNum + QStringLiteral(", ") +
        QStringLiteral("@station = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(employee.Station)) +
        QStringLiteral("', ") +
        (sAction == QLatin1String("GET") ? QStringLiteral("@action = 'GET'")
                                         : QStringLiteral("@action = 'PUT'"));

    Recordset rs = dbModule::Get_Recordset(statement, true);
    // An answer that did not open throws RackStatusError, and the outcome stays NotSent. Errors
    // numbered 0, and query time-outs, do not count as something the database said.
    if (!rs.isOpen()) {
        const QString done = sAction == QLatin1String("GET") ? QStringLiteral("acquired") : QStringLiteral("released");
        // A refusal is an answer: the technician is told what the database
        // said, not that it kept silent.  Only time-outs are silence.
        QStringList said;
        for (const db::ListedError& error : dbModule::Last_Errors())
            if (error.number != 0 && error.number != db::QueryTimeoutNumber)
                said << error.description;
        if (said.isEmpty())
            throw RackStatusError(
                QStringLiteral("The rack \"%1\" could not be %2: the laboratory database did not answer.")
                    .arg(Rack_Desc, done));
        throw RackStatusError(
            QStringLiteral("The rack \"%1\" could not be %2: the laboratory database answered with an error.\r\n\r\n%3")
                .arg(Rack_Desc, done, said.join(QStringLiteral("\r\n"))));
    }
    bool result = false;
    // An open answer with no rows is NoAnswer: the result is false and the holder fields are left
    // as they were.
    statusOutcome_ = StatusOutcome::NoAnswer;
    if (!rs.eof()) {
        statusOutcome_ = StatusOutcome::Answered;
        // The holder fields are cleared before being refilled, so a refusal shows only the holder
        // the answer names.
        Curr_User = QString();
        Curr_Station.clear();
        Rack_Status.clear();
        const QVariant error = rs.field(QStringLiteral("ERROR"));
        bool ok = false;
        // A Null ERROR counts as 1, that is, a refusal. ERROR "0" acquires the rack; ERROR Null or
        // "abc" refuses it, and the row's CURR_USER and CURR_STATION are taken instead.
        const double number = error.isNull() ? 1.0 : error.toDouble(&ok);
        if (!error.isNull() && ok && number == 0.0) {
            Curr_User = employee.Emp_Num;
            Curr_Station = commonModule::Trim_Blanks(employee.Station);
            result = true;
        } else {
            const QVariant user = rs.field(QStringLiteral("CURR_USER"));
            if (!user.isNull())
                Curr_User = user;
            const QVariant station = rs.field(QStringLiteral("CURR_STATION"));
            if (!station.isNull())
                Curr_Station = commonModule::Trim_Blanks(station.toString());
        }
        // The database's MESSAGE becomes Rack_Status on both success and refusal.
        const QVariant message = rs.field(QStringLiteral("MESSAGE"));
        if (!message.isNull())
            Rack_Status = message.toString();
    }
    rs.close();
    return result;
}

bool Rack::isRackLoggedOut(bool)
{
    return true;
}

Recordset Rack::Get_Rack_Priority(const QString& sLabCode, const QString& sTestGroup)
{
    // Arguments are positional. The lab code is trimmed, the test group is passed as given, and an
    // empty group becomes null; Scale stations add two more values before the last one.
    QString statement = QStringLiteral("labrack.dbo.get_rack_priority ") + QStringLiteral("'") +
                        commonModule::Double_Quotes(commonModule::Trim_Blanks(sLabCode)) + QStringLiteral("' ");
    if (sTestGroup.isEmpty())
        statement += QStringLiteral(", null");
    else
        statement += QStringLiteral(", '") + commonModule::Double_Quotes(sTestGroup) + QStringLiteral("' ");
    statement += QStringLiteral(", 0");
    statement += QStringLiteral(", 0");
    if (Curr_Employee().stationKind() == StationKind::Scale)
        statement += QStringLiteral(", 1, 0 ");
    statement += QStringLiteral(", 0");
    return dbModule::Get_Recordset(statement, true);
}

Recordset Rack::Get_Samples(const QString& sTestGroup, const QString& sPriority)
{
    const Employee& employee = Curr_Employee();
    // The lab code here is the employee's, not the rack's Lab_Code.
    QString statement = QStringLiteral("labrack.dbo.outstanding_racks ") +
                        QStringLiteral(" @lab_code = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(employee.Lab_Code)) +
                        QStringLiteral("' ");
    if (!sTestGroup.isEmpty())
        statement += QStringLiteral(", @test_group = '") + commonModule::Double_Quotes(sTestGroup) + QStringLiteral("' ");
    if (sPriority.isEmpty())
        statement += QStringLiteral(", @priority = null");
    else
        statement += QStringLiteral(", @priority = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(sPriority)) +
                     QStringLiteral("'");
    // The station kind chooses the weight, spat or visual parameters; any other kind adds none of
    // them.
    switch (employee.stationKind()) {
    case StationKind::Scale:
        statement += QStringLiteral(", @weight_required = 1, @isWeighed = 0 ");
        break;
    case StationKind::Spat:
        statement += QStringLiteral(", @spat = -1, @visual = null ");
        break;
    case StationKind::Visual:
        statement += QStringLiteral(", @spat = null, @visual = -1 ");
        break;
    default:
        break;
    }
    statement += commonModule::Debug_Mode ? QStringLiteral(", @test = 'Y'")
                                          : QStringLiteral(", @test = 'N'");
    return dbModule::Get_Recordset(statement, true);
}

Recordset Rack::Rack_Outstanding_Tests(bool isWeighed, const QString& vTestGroup)
{
    QString statement = QStringLiteral("select * from labrack.dbo.TBL_TestGroup_Count('") +
                        commonModule::Double_Quotes(commonModule::Trim_Blanks(Lab_Code)) + QStringLiteral("', ");
    const QString group = commonModule::Trim_Blanks(vTestGroup);
    // A group that is blank after trimming is passed as null. isWeighed keeps only the rows whose
    // isWeighed is 1.
    if (group.isEmpty())
        statement += QStringLiteral("null");
    else
        statement += QStringLiteral("'") + commonModule::Double_Quotes(group) + QStringLiteral("'");
    statement += QStringLiteral(") ");
    if (isWeighed)
        statement += QStringLiteral("where isWeighed = 1 ");
    return dbModule::Get_Recordset(statement, true);
}

QString Rack::Sample_Found(const QString& Lab_Number, const QString& Test_Group)
{
    // The answer is the current rack's description unless an open answer has a row with a non-Null
    // RACK_DESC; Form_Search reads that answer as "not found".
    QString answer = Rack_Desc;
    const QString statement =
        QStringLiteral("exec labrack.dbo.Get_RackSample  ") + QStringLiteral("@lab_number = '") +
        commonModule::Double_Quotes(commonModule::Trim_Blanks(Lab_Number)) + QStringLiteral("', ") + QStringLiteral("@lab_code = '") +
        commonModule::Double_Quotes(commonModule::Trim_Blanks(Lab_Code)) + QStringLiteral("', ") +
        QStringLiteral("@lab_id = null, ") + QStringLiteral("@test_group = '") +
        commonModule::Double_Quotes(commonModule::Trim_Blanks(Test_Group)) + QStringLiteral("', ") +
        QStringLiteral("@weight_required = 0, ") + QStringLiteral("@showWeighed = 0, ") +
        QStringLiteral("@status = 'READY', ") + QStringLiteral("@test = 'n' ");
    Recordset rs = dbModule::Get_Recordset(statement, true);
    if (rs.isOpen()) {
        if (!rs.eof() && rs.hasField(QStringLiteral("RACK_DESC"))) {
            const QVariant desc = rs.field(QStringLiteral("RACK_DESC"));
            if (!desc.isNull())
                answer = commonModule::Trim_Blanks(desc.toString());
        }
        rs.close();
    }
    return answer;
}

// ---------------------------------------------------------------- the one rack

Rack& Curr_Rack()
{
    // Created on first call; a new rack has the install lab code and no positions until Rack_Load.
    if (!theRack)
        theRack = std::make_unique<Rack>();
    return *theRack;
}

void Reset_Curr_Rack()
{
    // The next Curr_Rack() call builds a fresh rack.
    theRack.reset();
}
