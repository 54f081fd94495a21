#pragma once
// What the bench tests share: the settings of laboratory LAB1, picture-file
// checkers, the embedded laboratory database made empty, and a fixture that
// starts every test from clean shared state with technician 1234 signed in,
// a recording screen and a share without pictures.
#include "labdb/embeddedDriver.h"
#include "labdb/demoData.h"
#include "labdb/faults.h"
#include "racks/rack.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include "station/userInterface.h"
#include "support/settingsFile.h"
#include "support/testSeams.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Laboratory LAB1, pictures on /share/pictures/.
inline const QByteArray LabSettings = "[Settings]\nDefault_Lab_Code=LAB1\nPicture_Folder=/share/pictures/\n";

// Makes an empty laboratory database in `dir` and points the program at it,
// with no fault armed and nothing in the statement log. Returns its file.
// (Only for tests that link the embedded database.)
inline QString useEmptyLab(const QTemporaryDir& dir)
{
    labdb::registerEmbeddedDriver();
    const QString file = dir.filePath(QStringLiteral("lab.sqlite"));
    dbModule::Connection_String = labdb::createEmptyDatabase(file);
    labdb::Faults::clear();
    labdb::clearStatementLog();
    return file;
}

// The same in the test's own folder; the faults armed by the test are
// cleared when it ends.
inline QString useEmptyLab(TestSeams& seams)
{
    seams.onEnd([] { labdb::Faults::clear(); });
    return useEmptyLab(seams.dir);
}

}  // namespace testsupport

// Nothing on the share: no picture exists.
class NoPictures : public FileExistence {
public:
    bool exists(const QString&) const override { return false; }
};

// Answers from a list of files that exist, and remembers every question.
class RecordingFiles : public FileExistence {
public:
    bool exists(const QString& path) const override
    {
        asked << path;
        return present.contains(path);
    }
    QStringList present;
    mutable QStringList asked;
};

// A test at the VISUAL station of LAB1: its own settings file, nothing left
// over from the test before, technician 1234 (lab code LAB1 from the
// settings), a recording screen, no pictures on the share and no rack.
// Widget tests hold FormSeams instead of TestSeams.
template <class Seams>
class BenchTestOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(seams.settings(testsupport::LabSettings));
        seams.recordScreen();
        seams.pictures(&noPictures);
        commonModule::Station_Kind = QStringLiteral("VISUAL");
        Employee& e = seams.employee();
        e.Employee_Reset();
        e.Emp_Num = 1234;
        e.Station = QStringLiteral("VISUAL");
    }
    // Also what a table of cases calls to start each case afresh.
    void TearDown() override { seams.restore(); }

    Seams seams;
    QTemporaryDir& dir = seams.dir;
    RecordingUserInterface& screen = seams.screen;
    NoPictures noPictures;
};
using BenchTest = BenchTestOn<TestSeams>;

// A bench test against an empty embedded laboratory database in `file`.
template <class Seams>
class LabBenchTestOn : public BenchTestOn<Seams> {
protected:
    void SetUp() override
    {
        BenchTestOn<Seams>::SetUp();
        if (!this->HasFatalFailure())
            file = testsupport::useEmptyLab(this->seams);
    }

    QString file;
};
using LabBenchTest = LabBenchTestOn<TestSeams>;
