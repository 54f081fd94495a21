#pragma once
// What the rack screen tests share: the rack screen started at the visual
// station against an empty embedded laboratory database that knows
// technician 1234, with the program's exits recorded instead of taken.
#include "racks/forms/Form_Rack.h"
#include "racks/forms/form_Search.h"
#include "screening/forms/Form_Test.h"
#include "station/forms/Form_Login.h"
#include "support/benchFixture.h"
#include "support/formSeams.h"
#include <QList>
#include <QStringList>

// What each statement the database received was, in order.
inline QStringList statementKinds()
{
    QStringList kinds;
    for (const QString& s : labdb::statementLog()) {
        if (s.contains("rack_acquisition_upd"))
            kinds << (s.contains("'PUT'") ? "release" : "acquire");
        else if (s.contains("outstanding_rackTests"))
            kinds << "load";
        else if (s.contains("outstanding_racks"))
            kinds << "list";
        else if (s.contains("get_rack_priority"))
            kinds << "priority";
        else if (s.contains("Get_RackSample"))
            kinds << "search";
        else if (s.contains("tgrp_"))
            kinds << "save";
        else
            kinds << "other";
    }
    return kinds;
}

class RackScreenTest : public LabBenchTestOn<FormSeams> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LabBenchTestOn::SetUp());
        commonModule::Init_Colors();
        // The station comes from the login form once the test screen opens.
        Curr_Employee().Station.clear();
        Form_Login::instance().UserStation = "VISUAL";
        seams.recordExits();
        labdb::addEmployee(file, {1234, "LAB1", "pw1234", "Jane", "Doe", false, "Screening", "Technician", {}, false});
    }

    QList<int>& exits = seams.exits;
};
