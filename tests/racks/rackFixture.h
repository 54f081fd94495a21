/*
 * Builds scripted database answers for the rack tests: ContentRow holds one sample's columns with
 * defaults, sampleAt varies its position, lab id and work order, and rackContents flattens rows
 * into a Recordset that repeats the rack's header values on each row. RackFixture points the seams
 * at the scripted database in SetUp; answer, answers and fail then replace the script's steps, so
 * the last one called before the code under test runs decides what it sees.
 */
#pragma once
// What the rack tests share: a settings file, the logged-in technician, a
// scripted database and rows of the rack-contents answer.
#include "support/benchFixture.h"
#include "support/scriptedConnection.h"
#include <QDateTime>
#include <gtest/gtest.h>

// One row of the rack-contents answer; the header columns repeat on every
// row as the database sends them.
struct ContentRow {
    QVariant position;
    QVariant labId = 100;
    QVariant workOrder = QStringLiteral("00000100");
    QVariant status = QStringLiteral("READY");
    QVariant priority = QStringLiteral("NORMAL");
    QVariant runNo = 1;
    QVariant weight;
    QVariant componentCode = QStringLiteral("HYD");
    QVariant componentCategory = QStringLiteral("HYDRAULIC");
    QVariant doPicture = 0;
    QVariant pictureRequired = 0;
    QVariant received;
    QVariant labCode = QStringLiteral("LAB1");
};

inline ContentRow sampleAt(int position)
{
    ContentRow row;
    row.position = position;
    row.labId = 1000 + position;
    // The work order is the lab id padded to eight digits with zeros: position 7 gives lab id 1007
    // and "00001007".
    row.workOrder = QStringLiteral("%1").arg(1000 + position, 8, 10, QLatin1Char('0'));
    return row;
}

inline Recordset rackContents(const QList<ContentRow>& rows, QVariant rackId = 77,
                              QVariant rackStatus = QStringLiteral("AVAILABLE"),
                              QVariant currUser = QVariant(), QVariant currStation = QVariant())
{
    // Each column name pairs by index with the value appended below, so the two orders must change
    // together.
    const QStringList columns = {"RACK_ID", "CURRENT_RACK_STATUS", "CURR_USER", "CURR_STATION",
                                 "POSITION", "DESIRED_WEIGHT", "STATUS", "PRIORITY", "RUN_NO",
                                 "WORK_ORDER_NO", "LAB_ID", "LAB_CODE", "COMPONENT_CODE",
                                 "COMPONENT_CATEGORY", "DOPICTURE", "PICTURE_REQUIRED",
                                 "RECEIVED_DATETIME"};
    QList<Recordset::Row> data;
    for (const ContentRow& r : rows)
        data.append({rackId, rackStatus, currUser, currStation, r.position, r.weight, r.status,
                     r.priority, r.runNo, r.workOrder, r.labId, r.labCode, r.componentCode,
                     r.componentCategory, r.doPicture, r.pictureRequired, r.received});
    return Recordset(columns, data);
}

class RackFixture : public BenchTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BenchTest::SetUp());
        seams.scriptDatabase(QStringLiteral("Driver={Scripted};Database=x"));
    }
    // Every execution answers `rows` (a never-opened recordset for a failure).
    void answer(const Recordset& rows, bool ok = true) { script.steps = {{ok, {}, rows}}; }
    // Each recordset answers one execution, in the order given, and all of them succeed.
    void answers(std::initializer_list<Recordset> list)
    {
        script.steps.clear();
        for (const Recordset& rs : list)
            script.steps.push_back({true, {}, rs});
    }
    // A single failing step whose error carries number 102 and state 42000, with no recordset to
    // read.
    void fail() { script.steps = {{false, {{102, "42000", "Incorrect syntax"}}, Recordset()}}; }

    // Steps written through this reference replace the seams' own script.
    ConnectionScript& script = seams.script;
};
