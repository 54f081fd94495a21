#include "screening/screen.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include <QFileInfo>
#include <QStringList>

namespace {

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
    bool result = false;
    if (station == QLatin1String("SPAT"))
        result = wasSpatProcessed();
    else if (station == QLatin1String("VISUAL"))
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
