#pragma once
// The record of a rack position at the weighing stations ("SCALE", "WEIGH"):
// the weight typed for one sample, checked, and written to the test group's
// table and to the tracking table.
#include "records/sampleRecord.h"
#include <QString>
#include <QVariant>
#include <QtGlobal>

class Weights : public SampleRecord {
public:
    // Runs SetValues, then takes the (empty) weight as the saved one, so a
    // new record counts as unchanged.
    Weights();

    // Inherited from SampleRecord: Lab_Id, Lab_Code, Run_no, Priority,
    // Status, isEmpty (set by the rack).

    QString Test_Action;  // not used by the record
    QString Weight;       // the typed weight without unit, or empty
    QString dflt_Weight;  // the weight as last saved
    QString Test_Group;   // not used by the record

    // Checks a typed weight and stores it in Weight.  Null: False.  The empty
    // text clears Weight: True.  Otherwise a number, or a number followed by
    // a lower-case "g" (the unit; anything after it is dropped), above zero
    // and with at most five characters before its decimal point, is stored
    // as cleaned text (12.50 stays 12.50) without a plus sign or zeros
    // before its whole part (00000012 is stored as 12).  Only blanks are cut
    // around the number: one followed by a line break is no number.  Zero or
    // less shows "A negative weight value is not a valid"; a whole part too
    // long for the database shows its own alert; other unusable input is
    // refused silently.  A refused weight leaves Weight as it was.
    bool Weight_Assigned(const QVariant& vWeight);

    // Writes a changed weight to the test group's table and then to the
    // tracking table; the test group comes from the station kind (KF,
    // TAN MAN, TAN AUTO, TBN, SPECGRAVITY in any case).  False, with nothing
    // sent, when the weight is unchanged, the station kind has no table, the
    // lab id is not a whole number or the weight does not fit the database
    // (alert shown for the last two); a numeric weight goes in as the
    // number it is, as Weight_Assigned stores it.  In debug mode nothing is
    // sent and the result is True, the record still counting as changed.
    // After both statements succeeded, Status is "DONE" ("READY" for a
    // cleared weight) and the record counts as unchanged; a failure leaves it
    // changed.  The employee number goes into neither statement.  Throws
    // db::ConnectionError when the database cannot be reached at all.
    bool Save_Weight(const QVariant& Emp_Num);

    // The screening record's scale members; a weight has no scales.
    QString Rating_Strings(const QString& sType) const;
    QString Get_Rating_String(const QString& sField) const;
    qint16 Field_Value_Get(const QString& sField) const;
    void Field_Value_Set(const QString& sField, qint16 iValue);

    // Weight differs from dflt_Weight (exact, case-sensitive).
    bool isChanged() const;
    // Clears the typed weight.
    void SetValues();

    // The table suffix of a station kind ("kf", "tanman", "tanauto", "tbn",
    // "SpecGravity"), empty for a station kind without a weighing table.
    static QString Table_Suffix(const QString& stationKind);
};
