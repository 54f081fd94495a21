// The working screens as the program shows them after the first login at
// the visual station, on a fresh demo laboratory in `dir`: what the
// benchmarks of the rack screen measure.
#pragma once

#include "camera/cameraBackEnd.h"
#include "db/dbModule.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "racks/forms/Form_Rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/formsUserInterface.h"
#include "station/installSettings.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

inline void showWorkingScreens(const QTemporaryDir& dir, int employeeNumber)
{
    const QString ini = dir.filePath(QStringLiteral("screening.ini"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ini));
        std::abort();
    }
    file.write("[Settings]\nDefault_Lab_Code=LAB1\nPicture_Folder=" + dir.path().toUtf8() + "/\n");
    file.close();
    installSettings::useFile(ini);
    // The synthetic cameras: on a machine without a camera the picture
    // dialog's load would stop at its "no camera" message box.
    camera::use(camera::Kind::Synthetic);
    labdb::registerEmbeddedDriver();
    screening::useScreenRecords();
    dbModule::Connection_String = labdb::createDemoDatabase(dir.filePath(QStringLiteral("lab.sqlite")));
    station::installFormsUserInterface();
    commonModule::Init_Colors();
    commonModule::Station_Kind = QStringLiteral("VISUAL");
    Form_Login::instance().UserStation = QStringLiteral("VISUAL");
    Employee& employee = Curr_Employee();
    employee.Employee_Reset();
    employee.Emp_Num = employeeNumber;
    employee.Station = QStringLiteral("VISUAL");

    Form_Test& test = Form_Test::instance();
    test.show();
    test.ReActivate();
    Form_Header::instance().show();
    Form_Rack::instance().show();
}
