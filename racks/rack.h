#pragma once
// The one rack that stands at the bench: its header (id, name, date, status,
// who holds it), its positions with the per-sample record of each, and the
// rack statements: loading, acquisition and release, the outstanding racks,
// their priorities and the lab-number search.
#include "records/sampleRecord.h"
#include "db/recordset.h"
#include "station/guard.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <stdexcept>
#include <vector>

class Screen;

// One settings row of a named software that the laboratory keeps in its
// rack database; the rack's settings loader (racks/softwareSettings.cpp)
// fills Rack::Settings with them.
class Settings {
public:
    QVariant FormObj;     // not set by the loader
    QString Type_;        // TYPE without blanks; empty when Null
    QString Description;  // DESCRIPTION without blanks; empty when Null
    QVariant Value;       // VALUE as text without blanks; empty when Null
    QString Setting;      // SETTING as text without blanks: the row's key
};

// The rack-contents statement failed or its first row could not be read.
// The rack is then left with no rack id (nothing to acquire) and 20 empty
// positions; the rack screen shows `text` in one alert, as it stands.
class RackLoadError : public guard::ExplainedFailure {
public:
    using guard::ExplainedFailure::ExplainedFailure;
};

// The acquisition or release statement failed (no answer came back), so it
// is not known who holds the rack.  Holder and status are left as they were;
// the text says what happened in the technician's words.
class RackStatusError : public guard::ExplainedFailure {
public:
    using guard::ExplainedFailure::ExplainedFailure;
};

// One position of the rack.
class RackPositions {
public:
    bool Picture_Required = false;  // PICTURE_REQUIRED above 0
    QString Component_Category;
    QString TargetWeight;           // empty when the database has none
    bool isSaved = false;
    QString Init_Status;            // Status as loaded
    bool doPicture = false;         // DOPICTURE equals 1
    QString Component_Code;
    QString Lab_Id;                 // "0" for an empty position
    std::unique_ptr<SampleRecord> Rec;  // the per-sample record; owned
    QString Priority;
    qint16 Run_no = 0;
    QString Status;                 // "READY", "DONE" ("PENDING" is stored as "DONE"); empty when empty
    QString Sample_Desc;            // the lab number the position shows
    bool Active = false;            // Status is not empty
    qint16 Pos = 0;                 // place counted from 0

    QString Kit_Type, Sample_ID, Type_;
    qint16 Column = 0, Row = 0, Y = 0, X = 0;

    // The record as a screening record; null at other station kinds or when
    // the position has no record.  (Defined with the screening record: the
    // rack itself knows only SampleRecord.)
    Screen* screen() const;
};

// The positions of a rack, numbered from 1: item k is the position whose Pos
// is k - 1.
class RackPositionList {
public:
    int Count() const { return int(items_.size()); }
    // Throws std::out_of_range outside 1..Count().
    RackPositions& Item(int k);
    const RackPositions& Item(int k) const;
    RackPositions& operator()(int k) { return Item(k); }
    const RackPositions& operator()(int k) const { return Item(k); }
    RackPositions& Add();   // appends a new, empty position
    void Remove(int k);     // removes item k; later items move up
    void Clear();

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<RackPositions>> items_;
};

// Every statement runs through dbModule; a database that cannot be reached
// at all throws db::ConnectionError from any of them.
class Rack {
public:
    // Lab_Code from the setting Default_Lab_Code, then Initialize_pos.
    Rack();

    QString Curr_Station;     // station holding the rack, as last reported
    QVariant Curr_User;       // employee number of the holder, as last reported
    QString Rack_Status;      // status at load, later the acquisition's message
    QVariant Emp_Num;         // declared, unused
    QString Lab_Code;
    QDateTime Rack_Date;      // earliest receipt time, never later than the load
    QString Rack_Desc;        // the rack's name; the key it is loaded by
    QString Rack_id;          // the rack's id as text; empty when none is loaded
    QString softWare_Name;
    QVariant softWare_id;
    QMap<QString, ::Settings> Settings;  // keyed by setting name
    RackPositionList Pos;     // numbered from 1

    // A row of the last load's answer, after the first, that could not be
    // read whole: its lab number (or "row N" of the answer when even that is
    // unreadable), and the position it was put at (counted from 1; 0 when it
    // added no position and so is not on the rack).
    struct UnreadRow {
        QString sample;
        int shownAt = 0;
    };
    QList<UnreadRow> Unread_Rows;
    // A row of the last load whose POSITION lies beyond every place the
    // answer could fill (20, and one more for each of its rows): named by the
    // same rule as an unread row, with its POSITION.  It adds no position, so
    // it is drawn nowhere and no rack is built to its size.
    struct FarRow {
        QString sample;
        int position = 0;
    };
    QList<FarRow> Far_Rows;
    // A row of the last load whose POSITION was read but could not be its
    // place: 0 or below, already taken by an earlier row, or below a place
    // an earlier row filled.  It is put at the next free place instead.
    // Named by the same rule as an unread row, with its POSITION and the
    // position it was put at (counted from 1).
    struct MovedRow {
        QString sample;
        int position = 0;
        int shownAt = 0;
    };
    QList<MovedRow> Moved_Rows;
    // A row of the last load put at a position beyond 20, which the screen
    // does not have, whether its own or the next free one: named when it was
    // loaded, by the same rule as an unread row, with the position it was
    // put at (counted from 1).
    struct FurtherRow {
        QString sample;
        int shownAt = 0;
    };
    QList<FurtherRow> Further_Rows;
    // The one alert after a load, each kind of sample in a paragraph of its
    // own and in this order: the samples left out because they could not be
    // read, those put at the next free place because their own could not be
    // read, those put at the next free place because their own was 0 or
    // below, taken, or below an earlier row's (with their position and the
    // one they are shown at), and those standing beyond position 20 (which
    // the screen does not have).  A sample is named once: one put beyond 20
    // only in the last paragraph.  Empty when every sample stands on its own
    // place.
    QString Load_Alert() const;

    // Acquire ("GET") or release ("PUT") the rack for this station and
    // technician.  True when the station holds the rack afterwards.  In debug
    // mode nothing is sent and the result is True.  Another action, or a
    // rack id or employee number that is not a whole number (alert shown),
    // sends nothing and gives False.  Throws RackStatusError when the
    // statement failed.
    bool Rack_Status_Update(const QString& sAction);
    // What became of the last Rack_Status_Update's statement: not sent
    // (debug mode, another action, a value refused with an alert), sent
    // without an answer row, or answered (a refusal included).
    enum class StatusOutcome { NotSent, NoAnswer, Answered };
    StatusOutcome Last_Status_Outcome() const { return statusOutcome_; }
    // Always True.
    bool isRackLoggedOut(bool bForceLogout);
    // Empties the rack: no id, no name, no positions.
    void Initialize_pos();
    // Removes every position with its record.
    void Pos_Release();
    // One row per priority that has outstanding racks (column PRIORITY).
    Recordset Get_Rack_Priority(const QString& sLabCode, const QString& sTestGroup);
    // One row per outstanding rack (columns RACK_DESC, RACK_ID); sPriority
    // empty for all priorities.
    Recordset Get_Samples(const QString& sTestGroup, const QString& sPriority);
    // The count of outstanding tests per test group.
    Recordset Rack_Outstanding_Tests(bool isWeighed, const QString& vTestGroup);
    // Description of the rack that holds the lab number, or Rack_Desc when
    // no rack holds it or the search failed.
    QString Sample_Found(const QString& Lab_Number, const QString& Test_Group);
    // Appends a position built from the current row of rRS, or an empty
    // position when rRS is null, with the record the station calls for.
    void Rack_Set(const Recordset* rRS, qint16 vPosition);
    // Loads the rack named sId for the station kind sTestGroup: at least 20
    // positions, the header from the first row.  Throws RackLoadError when
    // the statement failed or its first row could not be read.
    void Rack_Load(const QString& sId, const QString& sTestGroup);

    // The software-settings loader (racks/softwareSettings.cpp).
    // softWare_id = the id of the software named softWare_Name, Null when
    // the name is empty or not known (nothing is sent for an empty name).
    void Get_SoftwareId();
    // The settings rows of softWare_Name, ordered by setting name; a
    // never-opened recordset, with nothing sent, when the software has no
    // id that is a whole number.
    Recordset Software_GetSettings();
    // Rebuilds Settings from the rows of softWare_Name, keyed by setting
    // name without blanks; rows without a name are passed over, and of two
    // rows with one name the first stays.  An empty name only empties it.
    void Load_Software_settings();

private:
    StatusOutcome statusOutcome_ = StatusOutcome::NotSent;
};

// The one rack, created at first use.
Rack& Curr_Rack();
// Forgets the rack so that the next Curr_Rack() creates a new one (for tests).
void Reset_Curr_Rack();
