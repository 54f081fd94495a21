#include "records/weights.h"
#include "records/numberText.h"
#include "db/dbModule.h"
#include "station/commonModule.h"

namespace {

// The weighing statements carry the first five characters of the weight.
constexpr int Stored_Length = 5;

// Whether the weight's whole part (sign included) lies within the characters
// the statements carry: cutting decimals is expected, cutting digits of the
// whole part would store another weight (123456 as 12345).
bool fitsStoredLength(const QString& weight)
{
    const int point = weight.indexOf(QLatin1Char('.'));
    return (point < 0 ? weight.size() : point) <= Stored_Length;
}

// A plain decimal written as the number it is: without a plus sign and
// without zeros before its whole part, which carry no value ("00000012" is
// 12, "000.5" is 0.5); its decimals stay as typed (12.50 stays 12.50).  Any
// other text is returned unchanged.
QString asTheNumberItIs(const QString& text)
{
    if (!records::readsAsNumber(text))
        return text;
    QString number = text;
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative || number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    qsizetype zeros = 0;
    while (zeros + 1 < number.size() && number[zeros] == QLatin1Char('0') && number[zeros + 1].isDigit())
        ++zeros;
    number.remove(0, zeros);
    return negative ? QLatin1Char('-') + number : number;
}

QString tooLongAlert(const QString& weight)
{
    return QStringLiteral("The weight %1 is too large: the database keeps only %2 characters of it.")
        .arg(weight)
        .arg(Stored_Length);
}

}  // namespace

Weights::Weights()
{
    SetValues();
    dflt_Weight = Weight;
}

bool Weights::Weight_Assigned(const QVariant& vWeight)
{
    if (vWeight.isNull())
        return false;
    QString text = vWeight.toString();
    if (text.isEmpty()) {
        Weight.clear();
        return true;
    }
    text = commonModule::Trim_Blanks(text);
    if (!records::readsAsNumber(text)) {
        // The unit: only a lower-case g counts; anything after it goes.
        const int unit = text.indexOf(QLatin1Char('g'));
        if (unit < 0)
            return false;
        text = commonModule::Trim_Blanks(text.left(unit));
        if (!records::readsAsNumber(text))
            return false;
    }
    text = asTheNumberItIs(text);
    if (text.toDouble() <= 0.0) {
        commonModule::Show_Alert(QStringLiteral("A negative weight value is not a valid"));
        return false;
    }
    if (!fitsStoredLength(text)) {
        commonModule::Show_Alert(tooLongAlert(text));
        return false;
    }
    Weight = text;
    return true;
}

QString Weights::Table_Suffix(const QString& stationKind)
{
    const QString kind = stationKind.toUpper();
    if (kind == QLatin1String("KF"))
        return QStringLiteral("kf");
    if (kind == QLatin1String("TAN MAN"))
        return QStringLiteral("tanman");
    if (kind == QLatin1String("TAN AUTO"))
        return QStringLiteral("tanauto");
    if (kind == QLatin1String("TBN"))
        return QStringLiteral("tbn");
    if (kind == QLatin1String("SPECGRAVITY"))
        return QStringLiteral("SpecGravity");
    return QString();
}

bool Weights::Save_Weight(const QVariant&)
{
    if (!isChanged())
        return false;
    const QString suffix = Table_Suffix(commonModule::Station_Kind);
    const QString typed = Weight;

    if (suffix.isEmpty())
        return false;
    QString value = QStringLiteral(" null ");
    if (!Weight.isEmpty()) {
        const QString trimmed = asTheNumberItIs(commonModule::Trim_Blanks(Weight));
        if (!fitsStoredLength(trimmed)) {
            commonModule::Show_Alert(tooLongAlert(trimmed));
            return false;
        }
        // Cut first, then double the quotes, so a cut never splits a pair.
        value = QStringLiteral(" '") + commonModule::Double_Quotes(trimmed.left(Stored_Length)) +
                QStringLiteral("' ");
    }
    if (commonModule::Debug_Mode)
        return true;

    // The lab id goes into both statements without quotes.
    const QString labId = commonModule::Trim_Blanks(Lab_Id);
    if (!commonModule::Is_Whole_Number(labId)) {
        commonModule::Show_Alert(
            QStringLiteral("The lab id \"%1\" is not a number; the weight was not saved.").arg(labId));
        return false;
    }

    const QString first = QStringLiteral("update lab.dbo.testgroup_") + suffix + QStringLiteral(" ") +
                          QStringLiteral("set    weight = ") + value + QStringLiteral(" ") +
                          QStringLiteral("where  lab_id = ") + labId + QStringLiteral(" ") +
                          QStringLiteral("and    run_no = ") + QString::number(Run_no) + QStringLiteral(" ") +
                          QStringLiteral("and    date_completed is null ");
    if (!dbModule::Execute_SQL(first, true))
        return false;

    const QString second =
        QStringLiteral("update lab.dbo.lab_tracking ") + QStringLiteral("set    weight = ") + value +
        QStringLiteral(" ") + QStringLiteral("where  lab_id = ") + labId + QStringLiteral(" ") +
        QStringLiteral("and    test_group = '") +
        commonModule::Double_Quotes(commonModule::Trim_Blanks(commonModule::Station_Kind)) +
        QStringLiteral("' ") + QStringLiteral("and    status = 'READY' ") +
        QStringLiteral("and    isNumeric(weight) = 0 ");
    if (!dbModule::Execute_SQL(second, true))
        return false;

    Status = typed.isEmpty() ? QStringLiteral("READY") : QStringLiteral("DONE");
    dflt_Weight = Weight;
    return true;
}

QString Weights::Rating_Strings(const QString&) const
{
    return QString();
}

QString Weights::Get_Rating_String(const QString&) const
{
    return QString();
}

qint16 Weights::Field_Value_Get(const QString&) const
{
    return 0;
}

void Weights::Field_Value_Set(const QString&, qint16) {}

bool Weights::isChanged() const
{
    return Weight != dflt_Weight;
}

void Weights::SetValues()
{
    Weight.clear();
}
