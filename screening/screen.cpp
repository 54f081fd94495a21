/*
 * Keeps one sample's screening record: each rating as a code of its scale, next to the value it
 * had at its last save, plus the image, visual and spat statuses from the database. The
 * Rating_Fields table ties each rating member to its accepted spellings, column, statement
 * parameter, scale and group, and every method walks that table instead of naming ratings.
 * useScreenRecords installs the maker that creates these records. Get_Current_Results fills
 * ratings from the database, and the test screen reads and sets them by scale index. On success,
 * Save_Screen sends the station's group and makes the saved values equal the ratings, so isChanged
 * turns false. Picture file names and the replaceable file-existence check live here too.
 */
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
    // Read through its text so a string or a numeric column parses alike: "3.6" rounds to 4, while
    // "abc", an infinity or 40000 leaves the target unchanged.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return;
    // nearbyint uses the current rounding mode, to nearest by default, so 2.5 becomes 2.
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
// Null means the real file system is asked; install(nullptr) goes back to it.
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
        // Computed once, when the record is made; picture files that appear later do not change
        // it.
        screen->Picture_Taken = screen->Are_Pictures_Taken();
        return screen;
    });
}

}  // namespace screening

Screen* RackPositions::screen() const
{
    // Null for a position without a record, or with a record of another kind.
    return dynamic_cast<Screen*>(Rec.get());
}

// Each scale's codes are separated by '~'. A code's place among them is the index Field_Value_Get
// returns and Field_Value_Set takes, so reordering a scale changes which code an index picks.
const RatingScale Screen::Appearance_Ratings{Appearance_Scale, "NORMAL~LAYERED~MILKY~HAZY~GLYCOL"};
const RatingScale Screen::Odor_Ratings{Odor_Scale, "NORMAL~AMMONIA~BURNT~FREON~SOLVENT~OTHER"};
const RatingScale Screen::Water_Ratings{Water_Scale, "NEG~.1%~.2%~.5%~1%~5%~>10%"};
// The first choice reads "NORMAL" and stores "NONE".
const RatingScale Screen::Default_Ratings{Default_Scale,
                                          "NORMAL~VERY LIGHT~LIGHT~LIGHT MOD~MODERATE~MOD.HEAVY~HEAVY"};

// Each entry gives the name the screen uses as a Tag, the database column, the save parameter, the
// spellings ratingField accepts, the member holding the rating, the member holding its last saved
// value, the scale and the group; Save_Screen sends the visual parameters in this order.
const std::array<RatingField, Screen::Rating_Field_Count> Screen::Rating_Fields{{
    {"WHITE METAL", "WHITE_METAL", "@white_metal", {"WHITE METAL", "WHITE_METAL", "WHITEMETAL"},
     &Screen::White_Metal, &Screen::dflt_White_Metal, Default_Ratings, RatingGroup::Visual},
    {"BABBITT", "BABBITT", "@babbitt", {"BABBITT", "YELLOW_METAL", "YELLOWMETAL"},
     &Screen::Babbitt, &Screen::dflt_Babbitt, Default_Ratings, RatingGroup::Visual},
    {"PRECIPITATE", "PRECIPITATE", "@precipitate", {"PRECIPITATE"},
     &Screen::Precipitate, &Screen::dflt_Precipitate, Default_Ratings, RatingGroup::Visual},
    {"SILT", "SILT", "@silt", {"SILT"},
     &Screen::Silt, &Screen::dflt_Silt, Default_Ratings, RatingGroup::Visual},
    {"DEBRIS", "DEBRIS", "@debris", {"DEBRIS"},
     &Screen::Debris, &Screen::dflt_Debris, Default_Ratings, RatingGroup::Visual},
    {"DIRT", "DIRT", "@dirt", {"DIRT"},
     &Screen::Dirt, &Screen::dflt_Dirt, Default_Ratings, RatingGroup::Visual},
    {"APPEARANCE", "APPEARANCE", "@appearance", {"APPEARANCE"},
     &Screen::Appearance, &Screen::dflt_Appearance, Appearance_Ratings, RatingGroup::Visual},
    {"ODOR", "ODOR", "@odor", {"ODOR"},
     &Screen::Odor, &Screen::dflt_Odor, Odor_Ratings, RatingGroup::Visual},
    {"H2O FREE", "H2O_FREE", "@h2o_free", {"H2O_FREE", "H2OFREE", "H2O FREE"},
     &Screen::H2O_Free, &Screen::dflt_H2O_Free, Water_Ratings, RatingGroup::Water},
    {"H2O EMUL", "H2O_EMUL", "@h2o_emul", {"H2O_EMUL", "H2OEMUL", "H2O EMUL"},
     &Screen::H2O_Emul, &Screen::dflt_H2O_Emul, Water_Ratings, RatingGroup::Water},
}};

const RatingField* Screen::ratingField(const QString& sField)
{
    // Upper-cased first, so any case matches: "h2o free", "H2O_FREE" and "H2OFREE" all find the
    // same entry; null spellings are skipped.
    const QString name = sField.toUpper();
    for (const RatingField& field : Rating_Fields) {
        for (const char* spelling : field.spellings) {
            if (spelling && name == QLatin1String(spelling))
                return &field;
        }
    }
    return nullptr;
}

Screen::Screen()
{
    Insert_Code = QStringLiteral("Default test package");
    // Both groups start empty, which also leaves isProcessed and Edited false; the saved values
    // then copy the empty ratings, so a new record is not changed.
    SetValues(QStringLiteral("VISUAL"), false);
    SetValues(QStringLiteral("WATER"), false);
    for (const RatingField& field : Rating_Fields)
        this->*field.saved = this->*field.rating;
    Picture_Taken = false;
    isProcessed = false;
}

QString Screen::Rating_Strings(const QString& sType) const
{
    // A row's Tag names its field's scale, exactly as written; "WATER" names
    // the water scale; any other text, the default scale.
    if (sType == QLatin1String("WATER"))
        return Water_Scale;
    for (const RatingField& field : Rating_Fields) {
        // The tag comparison is exact: "white metal" matches nothing and gets the default scale.
        if (sType == QLatin1String(field.tag))
            return field.scale.codes;
    }
    return Default_Scale;
}

qint16 Screen::Field_Value_Get(const QString& sField) const
{
    const RatingField* field = ratingField(sField);
    if (!field)
        return 0;
    const QString& text = this->*field->rating;
    const QStringList codes = field->scale.codes.split(QLatin1Char('~'));
    for (int i = 0; i < codes.size(); ++i) {
        if (codes.at(i) == text)
            return qint16(i);
    }
    // A text that is no code of the scale, an empty rating included, gives 0, the same as the
    // first code.
    return 0;
}

void Screen::Field_Value_Set(const QString& sField, qint16 iValue)
{
    const RatingField* field = ratingField(sField);
    if (!field)
        return;
    const QStringList codes = field->scale.codes.split(QLatin1Char('~'));
    // The test screen offers only codes of the field's own scale; an index
    // outside it is refused rather than storing a text that is no code.
    if (iValue < 0 || iValue >= codes.size())
        return;
    this->*field->rating = codes.at(iValue);
}

bool Screen::isField_Blank(const QString& sField) const
{
    const RatingField* field = ratingField(sField);
    // An unknown field name is not blank.
    return field && (this->*field->rating).isEmpty();
}

QString Screen::Get_Rating_String(const QString& sField) const
{
    const QString scale = Rating_Strings(sField);
    if (isField_Blank(sField))
        return QString();
    // Blank ratings are caught first, since their index 0 would read as the first choice; an index
    // beyond the scale's text gives an empty string.
    return scale.split(QLatin1Char('~')).value(Field_Value_Get(sField));
}

bool Screen::isChanged() const
{
    for (const RatingField& field : Rating_Fields) {
        // Setting a rating back to its saved value makes the record unchanged again.
        if (this->*field.rating != this->*field.saved)
            return true;
    }
    return false;
}

bool Screen::isComplete(RatingGroup group) const
{
    for (const RatingField& field : Rating_Fields) {
        if (field.group == group && (this->*field.rating).isEmpty())
            return false;
    }
    return true;
}

bool Screen::wasSpatProcessed() const
{
    return isComplete(RatingGroup::Water);
}

bool Screen::wasVisualProcessed() const
{
    return isComplete(RatingGroup::Visual);
}

bool Screen::wasProcessed()
{
    const QString station = Curr_Employee().Station;
    const StationKind kind = stationKindOf(station);
    bool result = false;
    // The station kind picks the group; an empty station needs both groups, and any other station
    // gives false. The result is also kept in isProcessed.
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
        // An unreadable setting gives no name, which callers treat as no picture.
        return QString();
    }
    // The parts are joined as they stand, with no separator added between the folder and the
    // prefix.
    return folder + prefix + number + QStringLiteral("_01.jpg");
}

bool Screen::Are_Pictures_Taken() const
{
    const QString colour = Picture_File(QStringLiteral("CLR_"), Lab_Number);
    const QString bottom = Picture_File(QStringLiteral("BTM_"), Lab_Number);
    // A name refused above counts as not taken, without asking the file checker.
    if (colour.isEmpty() || bottom.isEmpty())
        return false;
    const FileExistence& files = pictureFiles::current();
    const bool colourThere = files.exists(colour);
    const bool bottomThere = files.exists(bottom);
    return colourThere && bottomThere;
}

void Screen::SetValues(const QString& sType, bool toNormal)
{
    // Any type other than "VISUAL" means the water group.
    const RatingGroup group = sType == QLatin1String("VISUAL") ? RatingGroup::Visual : RatingGroup::Water;
    for (const RatingField& field : Rating_Fields) {
        // A scale's first code is its field's normal code.
        if (field.group == group)
            this->*field.rating = toNormal ? field.scale.codes.section(QLatin1Char('~'), 0, 0) : QString();
    }
    // Setting to normal marks the record processed and edited; clearing marks it neither.
    isProcessed = toNormal;
    Edited = toNormal;
}

void Screen::Get_Current_Results()
{
    const QString labId = commonModule::Trim_Blanks(Lab_Id);
    // The lab id goes unquoted into the statement, so anything that is not a whole number queries
    // nothing.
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
    for (const RatingField& field : Rating_Fields) {
        if (!rs.hasField(QLatin1String(field.column)))
            continue;
        const QVariant value = rs.field(QLatin1String(field.column));
        // A Null column leaves that rating as it was; the saved values are not touched here.
        if (!value.isNull())
            this->*field.rating = value.toString();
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
    // A test action comes before the station's group; groupStatus stays empty, so the DONE rule
    // after the save never applies to it.
    if (!Test_Action.isEmpty()) {
        statement = QStringLiteral("exec lab.dbo.labtrack_testaction ") +
                    QStringLiteral("@empnum = ") + empNum + QStringLiteral(", ") +
                    QStringLiteral("@labId = '") + commonModule::Double_Quotes(labId) + QStringLiteral("', ") +
                    QStringLiteral("@testgrp = '") + commonModule::Double_Quotes(Station) + QStringLiteral("', ") +
                    QStringLiteral("@testAction = '") + commonModule::Double_Quotes(commonModule::Trim_Blanks(Test_Action)) +
                    QStringLiteral("'");
    } else if (stationKindOf(Station) == StationKind::Spat) {
        groupStatus = Get_Field_Status(QStringLiteral("SPAT"));
        // 'Y' only when every water-group rating is set.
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
        // Visual completion also needs status_Image to be 0: all visual ratings set with
        // status_Image 1 still sends 'N'.
        const bool complete = groupStatus == QLatin1String("0") && imageStatus == QLatin1String("0");
        const QString completed = complete ? QStringLiteral("'Y'") : QStringLiteral("'N'");
        statement = QStringLiteral("exec lab.dbo.tgrp_Visual_upd ") +
                    QStringLiteral("@labid = ") + labId + QStringLiteral(", ") +
                    QStringLiteral("@saveaction = 'UPDATE', ") +
                    QStringLiteral("@testgroup = 'VISUAL', ") +
                    QStringLiteral("@empnum = ") + empNum;
        for (const RatingField& field : Rating_Fields) {
            if (field.group == RatingGroup::Visual)
                statement += QStringLiteral(", ") + QLatin1String(field.parameter) + QStringLiteral(" = ") +
                             ratingValue(this->*field.rating);
        }
        statement += QStringLiteral(", ") + QStringLiteral("@completed = ") + completed +
                     QStringLiteral(", ") + QStringLiteral("@runno = ") + runNo +
                     QStringLiteral(", ") + QStringLiteral("@status_image = ") + imageStatus;
    }

    // Cleared before any early return, so what rackSave reads describes this call only.
    Save_Unanswered = false;
    Save_Errors.clear();
    // Compared untrimmed, so only exactly "0" is an empty position; it returns false, and rackSave
    // does not count it, since it checks Lab_Id the same way.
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
    Recordset rs = dbModule::Get_Recordset(statement, false, listedErrors, &Save_Errors);
    // Read straight after the statement, so it reflects this save's own executions.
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
    // A pending answer is taken as done.
    if (Status == QLatin1String("PENDING"))
        Status = QStringLiteral("DONE");
    // The station's own group, once complete, finishes the sample here
    // whatever the database says; the picture status does not enter this.
    const StationKind kind = stationKindOf(Station);
    // Example: at a visual station with every visual rating set, groupStatus is "0", and the
    // sample is DONE even when status_Image is not 0 and the database said otherwise.
    if ((kind == StationKind::Spat || kind == StationKind::Visual) && groupStatus == QLatin1String("0"))
        Status = QStringLiteral("DONE");
    rs.close();

    // The saved values now equal the ratings, so isChanged is false until a rating changes again.
    for (const RatingField& field : Rating_Fields)
        this->*field.saved = this->*field.rating;
    Edited = false;
    wasViewed = false;
    return true;
}
