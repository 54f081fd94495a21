#include "screening/visualTest.h"
#include "db/dbConnection.h"
#include "db/dbModule.h"
#include "station/commonModule.h"

QString Insert_Visual_Test_Statement(const QString& labId)
{
    const QString id = commonModule::Trim_Blanks(labId);
    if (!commonModule::Is_Whole_Number(id))
        return QString();
    return QStringLiteral("exec lab.dbo.labtrack_insertTest ") + QStringLiteral("@labId = ") + id +
           QStringLiteral(", ") + QStringLiteral("@testgrp = 'Visual', ") +
           QStringLiteral("@Comments = 'Inserted by Spat station.  Metal/Debris present in sample.'");
}

bool insertVisualTest(const QString& labId)
{
    const QString statement = Insert_Visual_Test_Statement(labId);
    if (statement.isEmpty())
        return false;
    // The technician is told only whether the test went in; the database's
    // own words are not shown, also when it cannot be reached.
    try {
        return dbModule::Execute_SQL(statement, false);
    } catch (const db::ConnectionError&) {
        return false;
    }
}
