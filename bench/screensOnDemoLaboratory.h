// The working screens started as the program's first login at the visual
// station starts them (the program's own wiring, app/workingScreens), on a
// fresh demo laboratory in `dir`: what the benchmarks of the rack screen
// measure.
#pragma once

#include "app/workingScreens.h"
#include "camera/cameraBackEnd.h"
#include "db/dbModule.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Login.h"
#include "station/forms/formsUserInterface.h"
#include "station/installSettings.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

inline void showScreensOnDemoLaboratory(const QTemporaryDir& dir, int employeeNumber)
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
    app::installWorkingScreens();
    dbModule::Connection_String = labdb::createDemoDatabase(dir.filePath(QStringLiteral("lab.sqlite")));
    station::installFormsUserInterface();
    commonModule::Init_Colors();
    commonModule::Station_Kind = QStringLiteral("VISUAL");
    Form_Login::instance().UserStation = QStringLiteral("VISUAL");
    Employee& employee = Curr_Employee();
    employee.Employee_Reset();
    employee.Emp_Num = employeeNumber;
    employee.Station = QStringLiteral("VISUAL");
    app::startWorkingScreens();
}
