// The rack's loader of the settings of a named software: the software is
// looked up by name in Lab_Software, its rows read from
// Lab_Software_Settings.
#include "racks/rack.h"
#include "db/dbModule.h"
#include "station/commonModule.h"

using commonModule::Double_Quotes;
using commonModule::Trim_Blanks;

namespace {

QString trimmedOrEmpty(const Recordset& rs, const char* column)
{
    const QVariant value = rs.field(QLatin1String(column));
    return value.isNull() ? QString() : Trim_Blanks(value.toString());
}

}  // namespace

void Rack::Get_SoftwareId()
{
    softWare_id = QVariant();
    if (softWare_Name.isEmpty())
        return;
    const QString statement = QStringLiteral("SELECT * ") +
                              QStringLiteral("FROM   labrack.dbo.Lab_Software (nolock) ") +
                              QStringLiteral("WHERE  name = '") + Double_Quotes(Trim_Blanks(softWare_Name)) +
                              QStringLiteral("' ");
    Recordset rs = dbModule::Get_Recordset(statement, true);
    if (!rs.isOpen())
        return;
    if (!rs.eof() && rs.hasField(QStringLiteral("SOFTWARE_ID")))
        softWare_id = rs.field(QStringLiteral("SOFTWARE_ID"));
    rs.close();
}

Recordset Rack::Software_GetSettings()
{
    Get_SoftwareId();
    // The id goes in bare: without one that is a whole number the query
    // would be malformed, or carry whatever text the id holds.
    const QString id = softWare_id.isNull() ? QString() : Trim_Blanks(softWare_id.toString());
    if (!commonModule::Is_Whole_Number(id))
        return Recordset();
    const QString statement = QStringLiteral("SELECT * ") +
                              QStringLiteral("FROM   labrack.dbo.Lab_Software_Settings (nolock) ") +
                              QStringLiteral("WHERE  software_id = ") + id + QStringLiteral(" ") +
                              QStringLiteral("ORDER ") + QStringLiteral("BY     software_id, ") +
                              QStringLiteral("Setting");
    return dbModule::Get_Recordset(statement, true);
}

void Rack::Load_Software_settings()
{
    Settings.clear();
    if (softWare_Name.isEmpty())
        return;
    Recordset rs = Software_GetSettings();
    if (!rs.isOpen() || rs.eof())
        return;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant setting = rs.field(QStringLiteral("SETTING"));
        if (setting.isNull())
            continue;
        const QString key = Trim_Blanks(setting.toString());
        // A name stands once; a repeat of it is passed over.
        if (Settings.contains(key))
            continue;
        ::Settings& row = Settings[key];
        row.Setting = key;
        row.Value = trimmedOrEmpty(rs, "VALUE");
        row.Description = trimmedOrEmpty(rs, "DESCRIPTION");
        row.Type_ = trimmedOrEmpty(rs, "TYPE");
    }
    rs.close();
}
