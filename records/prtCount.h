#pragma once
// The record of a rack position at the particle-count stations ("PC",
// "PARTICLE COUNT"): the sample's particle-count history, a redo test, the
// import of one measurement's counts and a test action.  Every statement
// names the laboratory by the setting Default_Lab_Code, not by Lab_Code.
#include "records/sampleRecord.h"
#include "db/recordset.h"
#include <QString>
#include <QVariant>
#include <QtGlobal>

class PrtCount : public SampleRecord {
public:
    // Inherited from SampleRecord: Lab_Id, Lab_Code, Run_no, Priority,
    // Status, isEmpty (set by the rack).

    bool saveOk = false;  // the outcome of the last Save_Results

    // The particle-count history of a lab number, as the database gives it
    // (a never-opened recordset when the statement failed).  Sent in debug
    // mode too.
    Recordset Get_PC_History(const QString& Lab_Number);

    // Inserts a redo particle-count test; its comment names the logged-in
    // technician (employee_name is not used).  True when the database
    // answers that the new test is "READY".  In debug mode nothing is sent
    // and the result is True.
    bool Redo_Sample(const QString& Lab_Number, const QString& employee_name);

    // Imports the counts of one measurement (instrument "PC002", method
    // "ISO4406").  Each count goes in as a number with a decimal point
    // whatever the workstation's language: Null as '' and the empty text as
    // '0'.  A count that is no number is refused with an alert and nothing
    // is sent.  The answer's status, lab id, lab code and run number are
    // copied into the record; saveOk is True when that status is "DONE".  A
    // failed statement or an answer without a row leaves the fields and sets
    // saveOk False.  In debug mode nothing is sent: Status "DONE", Lab_Code
    // the laboratory's code, saveOk True.  Comments are not sent.
    void Save_Results(const QString& Lab_Number, qint16 Emp_Num, const QVariant& sample_Volume,
                      const QVariant& PC2, const QVariant& PC5, const QVariant& PC15,
                      const QVariant& PC25, const QVariant& PC50, const QVariant& PC100,
                      const QVariant& PC200, const QString& Comments);

    // Applies a test action (such as "REMOVE") to the sample's
    // particle-count test for the logged-in technician.  True when the
    // database answers that the test is "DONE".  In debug mode nothing is
    // sent and the result is True.
    bool Remove_Sample(const QString& Lab_Number, const QString& action);
};
