#include "screening/screen.h"
#include "racks/rack.h"
#include "records/recordFactory.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include "station/stationKind.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// A rating as a save sends it: quoted with a trailing blank, or a bare null.
QString ratingValue(const QString& rating)
{
    return commonModule::SQL_Value(commonModule::Trim_Blanks(rating), QStringLiteral("null"));
}

// A stored group status: a value that is Null, or does not fit a 16-bit
// integer, leaves the one in memory alone.
void takeStatus(const Recordset& rs, const char* column, qint16& target)
{
    if (!rs.hasField(QLatin1String(column)))
        return;
    const QVariant value = rs.field(QLatin1String(column));
    if (value.isNull())
        return;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return;
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return;
    target = qint16(rounded);
}

class RealFileSystem final : public FileExistence {
public:
    bool exists(const QString& path) const override { return QFileInfo::exists(path); }
};

const RealFileSystem realFileSystem;
const FileExistence* installedChecker = nullptr;

}  // namespace

namespace pictureFiles {

const FileExistence& current()
{
    return installedChecker ? *installedChecker : realFileSystem;
}

void install(const FileExistence* checker)
{
    installedChecker = checker;
}

}  // namespace pictureFiles

namespace screening {

void useScreenRecords()
{
    records::setScreeningRecordMaker([](const QString& labNumber) {
        auto screen = std::make_unique<Screen>();
        // Also for an empty position, whose lab number is empty: the
        // picture check then looks for files without a name.
        screen->Lab_Number = labNumber;
        screen->Picture_Taken = screen->Are_Pictures_Taken();
        return screen;
    });
}

}  // namespace screening

Screen* RackPositions::screen() const
{
    return dynamic_cast<Screen*>(Rec.get());
}

Screen::Screen()
{
    Insert_Code = QStringLiteral("Default test package");
    SetValues(QStringLiteral("VISUAL"), false);
    SetValues(QStringLiteral("WATER"), false);
    dflt_Appearance = Appearance;
    dflt_Babbitt = Babbitt;
    dflt_Debris = Debris;
    dflt_Dirt = Dirt;
    dflt_H2O_Emul = H2O_Emul;
    dflt_H2O_Free = H2O_Free;
    dflt_Odor = Odor;
    dflt_Silt = Silt;
    dflt_Precipitate = Precipitate;
    dflt_White_Metal = White_Metal;
    Picture_Taken = false;
    isProcessed = false;
}

QString Screen::Rating_Strings(const QString& sType) const
{
    if (sType == QLatin1String("APPEARANCE"))
        return Appearance_Scale;
    if (sType == QLatin1String("ODOR"))
        return Odor_Scale;
    if (sType == QLatin1String("H2O FREE") || sType == QLatin1String("WATER") ||
        sType == QLatin1String("H2O EMUL"))
        return Water_Scale;
    return Default_Scale;
}

const QString* Screen::fieldFor(const QString& sField, QString* scale) const
{
    return const_cast<Screen*>(this)->fieldFor(sField, scale);
}

QString* Screen::fieldFor(const QString& sField, QString* scale)
{
    const QString name = sField.toUpper();
    QString* field = nullptr;
    QString fieldScale = Rating_Strings(QString());
    if (name == QLatin1String("WHITE METAL") || name == QLatin1String("WHITE_METAL") ||
        name == QLatin1String("WHITEMETAL"))
        field = &White_Metal;
    else if (name == QLatin1String("BABBITT") || name == QLatin1String("YELLOW_METAL") ||
             name == QLatin1String("YELLOWMETAL"))
        field = &Babbitt;
    else if (name == QLatin1String("APPEARANCE")) {
        field = &Appearance;
        fieldScale = Rating_Strings(QStringLiteral("APPEARANCE"));
    } else if (name == QLatin1String("PRECIPITATE"))
        field = &Precipitate;
    else if (name == QLatin1String("DIRT"))
        field = &Dirt;
    else if (name == QLatin1String("DEBRIS"))
        field = &Debris;
    else if (name == QLatin1String("SILT"))
        field = &Silt;
    else if (name == QLatin1String("ODOR")) {
        field = &Odor;
        fieldScale = Rating_Strings(QStringLiteral("ODOR"));
    } else if (name == QLatin1String("H2O_EMUL") || name == QLatin1String("H2OEMUL") ||
               name == QLatin1String("H2O EMUL")) {
        field = &H2O_Emul;
        fieldScale = Rating_Strings(QStringLiteral("WATER"));
    } else if (name == QLatin1String("H2O_FREE") || name == QLatin1String("H2OFREE") ||
               name == QLatin1String("H2O FREE")) {
        field = &H2O_Free;
        fieldScale = Rating_Strings(QStringLiteral("WATER"));
    }
    if (scale)
        *scale = fieldScale;
    return field;
}

qint16 Screen::Field_Value_Get(const QString& sField) const
{
    QString scale;
    const QString* field = fieldFor(sField, &scale);
    const QString text = field ? *field : QString();
    const QStringList codes = scale.split(QLatin1Char('~'));
    for (int i = 0; i < codes.size(); ++i) {
        if (codes.at(i) == text)
            return qint16(i);
    }
    return 0;
}

void Screen::Field_Value_Set(const QString& sField, qint16 iValue)
{
    QString scale;
    QString* field = fieldFor(sField, &scale);
    if (!field)
        return;
    const QStringList codes = scale.split(QLatin1Char('~'));
    // The test screen offers only codes of the field's own scale; an index
    // outside it is refused rather than storing a text that is no code.
    if (iValue < 0 || iValue >= codes.size())
        return;
    *field = codes.at(iValue);
}

bool Screen::isField_Blank(const QString& sField) const
{
    const QString* field = fieldFor(sField, nullptr);
    return field && field->isEmpty();
}

QString Screen::Get_Rating_String(const QString& sField) const
{
    const QString scale = Rating_Strings(sField);
    if (isField_Blank(sField))
        return QString();
    return scale.split(QLatin1Char('~')).value(Field_Value_Get(sField));
}

bool Screen::isChanged() const
{
    return Appearance != dflt_Appearance || Babbitt != dflt_Babbitt || Debris != dflt_Debris ||
           Dirt != dflt_Dirt || H2O_Emul != dflt_H2O_Emul || H2O_Free != dflt_H2O_Free ||
           Odor != dflt_Odor || Silt != dflt_Silt || Precipitate != dflt_Precipitate ||
           White_Metal != dflt_White_Metal;
}

bool Screen::wasSpatProcessed() const
{
    return !H2O_Free.isEmpty() && !H2O_Emul.isEmpty();
}

bool Screen::wasVisualProcessed() const
{
    return !Appearance.isEmpty() && !Odor.isEmpty() && !White_Metal.isEmpty() &&
           !Babbitt.isEmpty() && !Precipitate.isEmpty() && !Silt.isEmpty() &&
           !Debris.isEmpty() && !Dirt.isEmpty();
}

bool Screen::wasProcessed()
{
    const QString station = Curr_Employee().Station;
    const StationKind kind = stationKindOf(station);
    bool result = false;
    if (kind == StationKind::Spat)
        result = wasSpatProcessed();
    else if (kind == StationKind::Visual)
        result = wasVisualProcessed();
    else if (station.isEmpty())
        result = wasSpatProcessed() && wasVisualProcessed();
    isProcessed = result;
    return result;
}

QString Screen::Picture_File(const QString& prefix, const QString& labNumber)
{
    const QString number = labNumber.trimmed();
    // The lab number comes from the database and becomes part of a path: one
    // that could leave the picture folder names no picture of ours.
    if (number.contains(QLatin1Char('/')) || number.contains(QLatin1Char('\\')) ||
        number.contains(QLatin1String("..")) || number.contains(QLatin1Char(':')))
        return QString();
    QString folder;
    try {
        folder = installSettings::value(installSettings::Picture_Folder);
    } catch (const installSettings::SettingsError&) {
        return QString();
    }
    return folder + prefix + number + QStringLiteral("_01.jpg");
}

bool Screen::Are_Pictures_Taken() const
{
    const QString colour = Picture_File(QStringLiteral("CLR_"), Lab_Number);
    const QString bottom = Picture_File(QStringLiteral("BTM_"), Lab_Number);
    if (colour.isEmpty() || bottom.isEmpty())
        return false;
    const FileExistence& files = pictureFiles::current();
    const bool colourThere = files.exists(colour);
    const bool bottomThere = files.exists(bottom);
    return colourThere && bottomThere;
}

void Screen::SetValues(const QString& sType, bool toNormal)
{
    if (sType == QLatin1String("VISUAL")) {
        const QString normal = toNormal ? QStringLiteral("NORML") : QString();
        const QString none = toNormal ? QStringLiteral("NONE") : QString();
        Appearance = normal;
        Odor = normal;
        White_Metal = none;
        Babbitt = none;
        Precipitate = none;
        Silt = none;
        Debris = none;
        Dirt = none;
    } else {
        const QString neg = toNormal ? QStringLiteral("NEG") : QString();
        H2O_Free = neg;
        H2O_Emul = neg;
    }
    isProcessed = toNormal;
    Edited = toNormal;
}

void Screen::Get_Current_Results()
{
    const QString labId = commonModule::Trim_Blanks(Lab_Id);
    if (!commonModule::Is_Whole_Number(labId))
        return;
    const QString statement =
        QStringLiteral("exec lab.dbo.tgrp_query @testgroup = 'SCREEN', ") +
        QStringLiteral("@labid = ") + labId + QStringLiteral(", ") +
        QStringLiteral("@labcode = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(Lab_Code)) + QStringLiteral("', ") +
        QStringLiteral("@status = 'READY', ") + QStringLiteral("@histories = 'N'");
    Recordset rs = dbModule::Get_Recordset(statement, true);
    // A failed statement or an empty answer leaves what is in memory.
    if (!rs.isOpen() || rs.eof())
        return;
    const struct {
        const char* column;
        QString* rating;
    } ratings[] = {
        {"APPEARANCE", &Appearance}, {"BABBITT", &Babbitt}, {"DEBRIS", &Debris},
        {"DIRT", &Dirt}, {"H2O_EMUL", &H2O_Emul}, {"H2O_FREE", &H2O_Free},
        {"ODOR", &Odor}, {"PRECIPITATE", &Precipitate}, {"SILT", &Silt},
        {"WHITE_METAL", &White_Metal},
    };
    for (const auto& r : ratings) {
        if (!rs.hasField(QLatin1String(r.column)))
            continue;
        const QVariant value = rs.field(QLatin1String(r.column));
        if (!value.isNull())
            *r.rating = value.toString();
    }
    takeStatus(rs, "STATUS_IMAGE", status_Image);
    takeStatus(rs, "STATUS_VISUAL", status_Visual);
    takeStatus(rs, "STATUS_SPAT", status_Spat);
    rs.close();
}

QString Screen::Get_Field_Status(const QString& sType) const
{
    bool complete = false;
    if (sType == QLatin1String("VISUAL"))
        complete = wasVisualProcessed();
    else if (sType == QLatin1String("SPAT"))
        complete = wasSpatProcessed();
    else if (sType == QLatin1String("IMAGE"))
        complete = status_Image == 0;
    return complete ? QStringLiteral("0") : QStringLiteral("-1");
}

bool Screen::Save_Screen(const QVariant& Emp_Num, const QString& Station)
{
    const QString labId = commonModule::Trim_Blanks(Lab_Id);
    const QString empNum = Emp_Num.isNull() ? QString() : commonModule::Trim_Blanks(Emp_Num.toString());
    const QString runNo = QString::number(Run_no);

    QString statement;
    // The station group's status as sent; none for a test action.
    QString groupStatus;
    if (!Test_Action.isEmpty()) {
        statement = QStringLiteral("exec lab.dbo.labtrack_testaction ") +
                    QStringLiteral("@empnum = ") + empNum + QStringLiteral(", ") +
                    QStringLiteral("@labId = '") + commonModule::Double_Quotes(labId) + QStringLiteral("', ") +
                    QStringLiteral("@testgrp = '") + commonModule::Double_Quotes(Station) + QStringLiteral("', ") +
                    QStringLiteral("@testAction = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(Test_Action)) +
                    QStringLiteral("'");
    } else if (stationKindOf(Station) == StationKind::Spat) {
        groupStatus = Get_Field_Status(QStringLiteral("SPAT"));
        const QString completed =
            groupStatus == QLatin1String("0") ? QStringLiteral("'Y'") : QStringLiteral("'N'");
        statement = QStringLiteral("exec lab.dbo.tgrp_Spat_upd ") +
                    QStringLiteral("@labid = ") + labId + QStringLiteral(", ") +
                    QStringLiteral("@saveaction = 'UPDATE', ") +
                    QStringLiteral("@empnum = ") + empNum + QStringLiteral(", ") +
                    QStringLiteral("@testgroup = 'SPAT', ") +
                    QStringLiteral("@h2o_emul = ") + ratingValue(H2O_Emul) + QStringLiteral(", ") +
                    QStringLiteral("@h2o_free = ") + ratingValue(H2O_Free) + QStringLiteral(", ") +
                    QStringLiteral("@completed = ") + completed + QStringLiteral(", ") +
                    QStringLiteral("@runno = ") + runNo;
    } else {
        groupStatus = Get_Field_Status(QStringLiteral("VISUAL"));
        const QString imageStatus = Get_Field_Status(QStringLiteral("IMAGE"));
        const bool complete = groupStatus == QLatin1String("0") && imageStatus == QLatin1String("0");
        const QString completed = complete ? QStringLiteral("'Y'") : QStringLiteral("'N'");
        statement = QStringLiteral("exec lab.dbo.tgrp_Visual_upd ") +
                    QStringLiteral("@labid = ") + labId + QStringLiteral(", ") +
                    QStringLiteral("@saveaction = 'UPDATE', ") +
                    QStringLiteral("@testgroup = 'VISUAL', ") +
                    QStringLiteral("@empnum = ") + empNum;
        const struct {
            const char* parameter;
            const QString* rating;
        } fields[] = {
            {"@white_metal = ", &White_Metal}, {"@babbitt = ", &Babbitt},
            {"@precipitate = ", &Precipitate}, {"@silt = ", &Silt},
            {"@debris = ", &Debris},           {"@dirt = ", &Dirt},
            {"@appearance = ", &Appearance},   {"@odor = ", &Odor},
        };
        for (const auto& f : fields)
            statement += QStringLiteral(", ") + QLatin1String(f.parameter) + ratingValue(*f.rating);
        statement += QStringLiteral(", ") + QStringLiteral("@completed = ") + completed +
                     QStringLiteral(", ") + QStringLiteral("@runno = ") + runNo +
                     QStringLiteral(", ") + QStringLiteral("@status_image = ") + imageStatus;
    }

    Save_Unanswered = false;
    if (Lab_Id == QLatin1String("0")) {
        // An empty position: nothing to send.
        Edited = false;
        wasViewed = false;
        return false;
    }
    // Both go into the statement without quotes; a value that is not a
    // whole number is not sent, and the record keeps its ratings.
    if (!commonModule::Is_Whole_Number(labId) || !commonModule::Is_Whole_Number(empNum))
        return false;

    int listedErrors = 0;
    Save_Errors.clear();
    Recordset rs = dbModule::Get_Recordset(statement, false, listedErrors, &Save_Errors);
    Save_Unanswered = dbModule::Gave_Up_On_Timeouts();
    // Only an answer with the sample's status and priority, and no error
    // listed after it, shows that the save went through; otherwise the
    // record stays as it was, still edited, and the rack screen names the
    // sample as not saved.
    if (listedErrors > 0 || !rs.isOpen() || rs.eof())
        return false;
    if (!rs.hasField(QStringLiteral("LAB_STATUS")) || !rs.hasField(QStringLiteral("SAMPLE_PRIORITY")))
        return false;
    const QVariant status = rs.field(QStringLiteral("LAB_STATUS"));
    const QVariant priority = rs.field(QStringLiteral("SAMPLE_PRIORITY"));
    if (status.isNull() || priority.isNull())
        return false;

    Status = commonModule::Trim_Blanks(status.toString());
    Priority = commonModule::Trim_Blanks(priority.toString());
    if (Status == QLatin1String("PENDING"))
        Status = QStringLiteral("DONE");
    // The station's own group, once complete, finishes the sample here
    // whatever the database says; the picture status does not enter this.
    const StationKind kind = stationKindOf(Station);
    if ((kind == StationKind::Spat || kind == StationKind::Visual) && groupStatus == QLatin1String("0"))
        Status = QStringLiteral("DONE");
    rs.close();

    dflt_White_Metal = White_Metal;
    dflt_Babbitt = Babbitt;
    dflt_Precipitate = Precipitate;
    dflt_Silt = Silt;
    dflt_Debris = Debris;
    dflt_Dirt = Dirt;
    dflt_Appearance = Appearance;
    dflt_Odor = Odor;
    dflt_H2O_Free = H2O_Free;
    dflt_H2O_Emul = H2O_Emul;
    Edited = false;
    wasViewed = false;
    return true;
}
