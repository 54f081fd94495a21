#pragma once
// Instrument batches: the run list of samples that an instrument of the
// batch test groups ("KF", "TBN", "TAN Auto") measures together, kept in the
// laboratory database and loaded, filled, saved and closed from here; and
// the small status record of an instrument.
#include "db/recordset.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// One row of a batch.
class Samples {
public:
    QVariant Sample_ID;
    QVariant Batch_Id;
    QVariant Weight;        // Null when the sample is not weighed
    qint16 Position = 0;
    QString Sample_Type;
    QVariant Emp_Num;       // who weighed the sample, or Null
    QString Extra, Priority;
    QVariant Detail_Id, Run_no;
};

// Every statement runs through dbModule with its error alert; a database
// that cannot be reached at all throws db::ConnectionError from any of them.
// No operation depends on debug mode.  Values that go into a statement
// without quotes (batch ids, positions) must be whole numbers.
class Batch {
public:
    QList<Samples> sample;  // the rows, in the order added
    QVariant Batch_Id;      // set by Save_Batch from the database's answer
    QString Instrument_Id;
    QString Lab_Code;
    QString Test_Group;
    QString Batch;          // the batch's name, set by Save_Batch
    qint16 Sample_Count = 0;
    QVariant Date_Created, Date_Completed, Date_Updated;
    QString Export_Dir;     // set by Set_BatchFile_Location
    bool is_RackFull = false;

    // Removes one position of a batch in the database (the rows here stay).
    // True when the database answers with no error; its refusal is shown.
    // Values that are not whole numbers send nothing and give False.
    bool Del_Sample_Position(const QVariant& vBatch_id, const QVariant& vPosition);
    // The racks available to an instrument for a test group.
    Recordset Get_Available_Racks(const QString& InstrumentId, const QString& TestGroup);
    // Appends a row in memory.  Texts are trimmed; a row without weight
    // carries no employee; a value a field cannot take leaves it at its
    // default.
    void Add_New_Batch_Sample(const QVariant& vBatch_id, const QVariant& vPosition,
                              const QVariant& vSample_Id, const QVariant& vSample_Type,
                              const QVariant& vWeight, const QVariant& vEmpNum);
    // Closes a batch with the name of its export file.  Nothing is sent, and
    // the result is False, without a whole-number id or a file name.  The
    // database's refusal is shown.
    bool Set_Batch_Closed(const QVariant& vBatchId, const QVariant& vFileName);
    // Loads the rows of a batch (a new one when vBatch_id is no whole
    // number) and returns the answer at its first row.  Rows the database
    // marks with an error are passed over; an answer without rows, or a
    // failed statement, leaves the rows as they were.
    Recordset Get_Batch_Samples(const QVariant& vBatch_id, const QString& vInstrument_Id,
                                const QString& vLab_Code, const QString& vtest_group);
    // The open batches of a test group in this laboratory.
    Recordset get_active_batch(const QString& vtest_group);
    // Looks up the instrument's batch-file directory into Export_Dir; True
    // when the database gave one.  Errors are not shown.
    bool Set_BatchFile_Location(const QString& vInstrumentId, const QString& vTestGroup);
    // Sends every row in one statement and takes the batch's id and name
    // from the answer.  Nothing is sent, and the result is False, for a test
    // group that is not a batch group, a missing instrument, no rows, or a
    // row value holding a comma (alert shown: it would shift the lists).
    // is_RackFull tells afterwards whether exactly one row had no sample id.
    bool Save_Batch(const QVariant& vBatch_id, const QVariant& vBatch_Name,
                    const QVariant& vInstrument_Id, const QString& vtest_group);

private:
    static bool Is_Batch_Test_Group(const QString& sGroup);
};

// The status of an instrument; its operations do nothing.
class Instrument {
public:
    QString Status;
    bool Set_DeviceStatus();  // False
    bool is_On = false;
    bool Reset();             // False
};
