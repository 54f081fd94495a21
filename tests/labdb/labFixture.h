/*
 * Gives each test its own copy of one shared laboratory database and points dbModule at it.
 * laboratory() builds the source file through testsupport::laboratoryMadeOnce, and SetUp copies it
 * into the test's temporary directory. SetUp also points dbModule::Connection_String at the copy
 * and starts the test with no armed faults and an empty statement log. stored() reads the copy
 * directly, without dbModule, so tests can check what a statement really wrote.
 */
#pragma once
// A small laboratory with the usual example values: lab code LAB1,
// technician 1234 (password s3cr'et), rack 77 "RACK-0042" holding lab id
// 123456 / lab number 00012345 at position 1, with a gap before position 5.
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "labdb/faults.h"
#include "db/dbModule.h"
#include "station/userInterface.h"
#include "support/labOnce.h"
#include "support/testSeams.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LabFixture : public ::testing::Test {
protected:
    // Faults are cleared here and again when seams ends, so a fault a test armed but never used
    // cannot reach the next test.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("lab.sqlite");
        // copyDatabase's answer is the connection string of the copy. Every test therefore changes
        // only its own file, never the shared laboratory.
        dbModule::Connection_String = labdb::copyDatabase(laboratory(), file);
        labdb::Faults::clear();
        labdb::clearStatementLog();
        seams.onEnd([] { labdb::Faults::clear(); });
    }

    // The builder is handed to laboratoryMadeOnce together with the file to fill. It adds seven
    // samples on four racks and eleven lab_tracking rows: ten from the samples and the KF test of
    // 123460.
    static QString laboratory()
    {
        return testsupport::laboratoryMadeOnce([](const QString& file) {
            labdb::createEmptyDatabase(file);
            labdb::addEmployee(file, {1234, "LAB1", "s3cr'et", "Jane", "O'Hara", false, "Screening", "Technician", {}, false});
            labdb::addEmployee(file, {55, "LAB1", "pass55", "Sam", "Reed", true, "Screening", "Supervisor", {}, false});
            labdb::addEmployee(file, {56, "LAB1", "gone", "Old", "Hand", false, "Screening", "Technician", 55, true});
            labdb::addDocument(file, {"LWI-0101", "pdf", "Visual inspection", "VISUAL;SPAT;"});
            labdb::addDocument(file, {"LWI-0900", {}, "Water only", "XSPAT;"});

            // One received time serves most samples: 123458 is a day later, 123460 two days
            // earlier, and 123457 has none.
            const QDateTime received(QDate(2024, 3, 1), QTime(8, 30));
            labdb::addRack(file, {77, "RACK-0042", "LAB1", false});
            labdb::addSample(file, {123456, "00012345", "LAB1", 77, 1, "RUSH", "HYD", "HYDRAULIC", "12.5", received,
                                    {{"VISUAL", 1, "READY", true}, {"SPAT", 1, "READY", false}, {"PrtCount", 1, "READY", false}}});
            labdb::addSample(file, {123457, "00012346", "LAB1", 77, 2, "NORMAL", "MENG", "ENGINE", {}, {},
                                    {{"VISUAL", 1, "DONE", false}}});
            labdb::addSample(file, {123458, "00012347", "LAB1", 77, 5, "RETEST", "GEAR", "GEARBOX", {}, received.addDays(1),
                                    {{"VISUAL", 1, "DONE", false}, {"VISUAL", 2, "PENDING", false}}});
            labdb::addSample(file, {123459, "00012348", "LAB1", 77, 6, "URGENT", "GEAR", "GEARBOX", {}, received,
                                    {{"SPAT", 1, "READY", false}}});
            // An older rack, listed first.
            labdb::addRack(file, {78, "RACK-0043", "LAB1", false});
            labdb::addSample(file, {123460, "00012349", "LAB1", 78, 1, "CRITICAL", "HYD", "HYDRAULIC", {},
                                    received.addDays(-2), {{"VISUAL", 1, "READY", false}}});
            // A test rack and a rack of another laboratory.
            labdb::addRack(file, {79, "RACK-TEST", "LAB1", true});
            labdb::addSample(file, {123461, "00012350", "LAB1", 79, 1, "NORMAL", "HYD", "HYDRAULIC", {}, received,
                                    {{"VISUAL", 1, "READY", false}}});
            labdb::addRack(file, {80, "RACK-OTHER", "LAB2", false});
            labdb::addSample(file, {123462, "00012351", "LAB2", 80, 1, "RUSH", "HYD", "HYDRAULIC", {}, received,
                                    {{"VISUAL", 1, "READY", false}}});
            // Weighing, particle count and batches.
            labdb::addTest(file, 123460, {"KF", 1, "READY", false});
            // The KF weight is written by a plain update after addTest.
            labdb::query(file, "UPDATE lab_tracking SET weight = '1.5' WHERE lab_id = 123460 AND test_group = 'KF'");
            labdb::query(file, "INSERT INTO testgroup_kf (lab_id, run_no) VALUES (123460, 1)");
            labdb::query(file, "INSERT INTO instrument VALUES ('KF01', 'KF', '/data/kf/')");
            labdb::query(file, "INSERT INTO instrument_batch_log (batch_id, batch_name, instrument_id, test_group, lab_code) "
                               "VALUES (17, 'KF-0017', 'KF01', 'KF', 'LAB1')");
            labdb::query(file, "INSERT INTO instrument_batch_sample VALUES (17, 1, '00012349', 'OIL', '1.5', 1234)");
            // Position 3 of batch 17 is stored without a weight or an employee.
            labdb::query(file, "INSERT INTO instrument_batch_sample VALUES (17, 3, '00012345', 'OIL', NULL, NULL)");
            labdb::query(file, "INSERT INTO Lab_Software VALUES (7, 'BenchApp')");
            labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (7, 'RACK_SIZE', 'Positions', '20', 'INTEGER')");
            labdb::query(file, "INSERT INTO Lab_Software_Settings VALUES (7, 'CAMERA', 'Camera', 'on', 'TEXT')");
        });
    }

    // Gives the first column of the first row, or a null QVariant when the query returns no rows.
    QVariant stored(const QString& sql, const QVariantList& values = {})
    {
        const auto rows = labdb::query(file, sql, values);
        return rows.isEmpty() ? QVariant() : rows.first().first();
    }

    TestSeams seams;
    // This is a reference into seams, so it must stay declared after seams, which is built first.
    QTemporaryDir& dir = seams.dir;
    QString file;
    // The screen records alerts from the start of the test, so tests can check that a failure
    // showed nothing.
    RecordingUserInterface& screen = seams.recordScreen();
};
