#pragma once
// Everything a test may replace in the program, put back when the test ends.
//
// A fixture holds one TestSeams (FormSeams in widget tests) and installs
// what it needs through it.  A test starts with what the program's start
// installs for good (the screening stations' records).  When the object
// goes, every seam is restored whether the test installed it or not, every
// shared variable is emptied and the rack is dropped, so nothing a test did
// reaches the next one.  The
// doubles it installs (the recording screen, the scripted database, the
// recorded exits, the settings folder) belong to it, so they outlive the
// restore that unhooks them.
//
// Adding a seam: give it an install function here (or in FormSeams when it
// lives in the forms library) and put its default back in restore().  A seam
// of a library that not every test links (the embedded database) is put back
// through onEnd() from the function that installs it.
#include "db/dbConnection.h"
#include "db/dbModule.h"
#include "racks/rack.h"
#include "records/recordFactory.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include "station/isoModule.h"
#include "station/programExit.h"
#include "station/userInterface.h"
#include "support/scriptedConnection.h"
#include "support/settingsFile.h"
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class TestSeams {
public:
    TestSeams() { screening::useScreenRecords(); }
    TestSeams(const TestSeams&) = delete;
    TestSeams& operator=(const TestSeams&) = delete;
    virtual ~TestSeams() { restore(); }

    // The test's own folder; settings() writes into it.
    QTemporaryDir dir;

    // Writes `text` as the settings file in dir() and has the program read
    // it.  False when the file could not be written.
    bool settings(const QByteArray& text) { return dir.isValid() && testsupport::useSettings(dir, text); }

    // The doubles below are installed by the functions after them and
    // emptied by restore().
    RecordingUserInterface screen;
    ConnectionScript script;
    QList<int> exits;

    // A screen that keeps alerts and status lines instead of showing them.
    RecordingUserInterface& recordScreen()
    {
        ui::install(&screen);
        return screen;
    }

    // The database answers from a script; "Driver={Scripted}" in the
    // connection string reaches it.
    ConnectionScript& scriptDatabase(const QString& connectionString = QStringLiteral("Driver={Scripted}"))
    {
        driver(QStringLiteral("Scripted"), [this] { return std::make_unique<ScriptedConnection>(script); });
        dbModule::Connection_String = connectionString;
        return script;
    }

    // Registers a database driver for the test; it is unregistered at the end.
    void driver(const QString& name, db::ConnectionFactory factory)
    {
        db::registerDriver(name, std::move(factory));
        if (!drivers_.contains(name))
            drivers_ << name;
    }

    // The program's end is recorded (its exit codes, in order), not taken.
    QList<int>& recordExits()
    {
        station::setExitHandler([this](int code) { exits << code; });
        return exits;
    }

    // Outside programs (the browser) are handed to `starter` instead.
    void programStarter(isoModule::ProgramStarter starter) { isoModule::setProgramStarter(std::move(starter)); }

    // The picture check asks `files` (kept by the caller for the whole test).
    void pictures(const FileExistence* files) { pictureFiles::install(files); }

    // The shared technician record; emptied when the test ends.  (Only when
    // reached through here: its first use reads the settings, and a test of
    // that first use must find it untouched.)
    Employee& employee()
    {
        resetEmployee_ = true;
        return Curr_Employee();
    }

    // Runs `undo` when the test ends, before the seams above are restored;
    // the last registered runs first.
    void onEnd(std::function<void()> undo) { undos_.push_back(std::move(undo)); }

    // Puts everything back; also safe in the middle of a test that starts
    // over.
    void restore()
    {
        while (!undos_.empty()) {
            std::function<void()> undo = std::move(undos_.back());
            undos_.pop_back();
            undo();
        }
        Reset_Curr_Rack();
        commonModule::Reset_All_Shared_State();
        station::setExitHandler({});
        isoModule::setProgramStarter({});
        pictureFiles::install(nullptr);
        for (const QString& name : std::as_const(drivers_))
            db::unregisterDriver(name);
        drivers_.clear();
        dbModule::Connection_String.clear();
        installSettings::useFile(QString());
        screening::useScreenRecords();
        // Made after the settings are gone: no laboratory code, no station.
        if (resetEmployee_) {
            Curr_Employee() = Employee();
            Curr_Employee().Station.clear();
            resetEmployee_ = false;
        }
        ui::install(nullptr);
        screen = RecordingUserInterface();
        script = ConnectionScript();
        exits.clear();
    }

private:
    QStringList drivers_;
    bool resetEmployee_ = false;
    std::vector<std::function<void()>> undos_;
};
