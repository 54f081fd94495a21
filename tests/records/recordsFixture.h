#pragma once
// The records against the embedded laboratory database: laboratory LAB1,
// technician 1234 "Jane O'Hara" signed in, and one sample (lab id 123456,
// lab number 00012345) with an outstanding weighing test (KF) and an
// outstanding particle-count test.  The statement log starts empty.
#include "support/benchFixture.h"
#include <QStringList>

class RecordsTest : public LabBenchTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LabBenchTest::SetUp());
        Curr_Employee().Full_name = QStringLiteral("Jane O'Hara");
        labdb::addSample(file, {123456, "00012345", "LAB1", 0, 0, "RUSH", "HYD", "HYDRAULIC", {}, {},
                                {{"KF", 1, "READY", false}, {"PrtCount", 1, "READY", false}}});
        labdb::query(file, "INSERT INTO testgroup_kf (lab_id, run_no) VALUES (123456, 1)");
        labdb::clearStatementLog();
    }

    QStringList sent() const { return labdb::statementLog(); }

    // The first value the query gives, Null when it gives no row.
    QVariant stored(const QString& sql) const
    {
        const auto rows = labdb::query(file, sql);
        return rows.isEmpty() ? QVariant() : rows.first().first();
    }
};
