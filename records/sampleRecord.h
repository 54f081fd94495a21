#pragma once
// What every per-sample record offers, whatever the station kind: the keys
// and marks that the rack sets on a new record when it fills a position.
// The rack gets its records from records::recordForStation and sets only
// these; it names one record class, in RackPositions::screen(), which the
// screening record defines.  A screen that works on a record knows its
// class from the station kind.
#include <QString>
#include <QtGlobal>

class SampleRecord {
public:
    virtual ~SampleRecord() = default;

    QString Lab_Id;      // "0" marks an empty position
    QString Lab_Code;
    qint16 Run_no = 0;
    QString Priority;
    QString Status;
    bool isEmpty = false;  // the position holds no sample
};
