/*
 * Sends particle-count statements built as text through dbModule::Get_Recordset and reads the
 * first row of each answer. Redo_Sample and Remove_Sample each compare one status column through
 * answeredWith, which closes the answer. Save_Results first checks every count through
 * records::statementNumber, then sends the statement and copies the answer's fields into the
 * record and saveOk. Debug mode stops Redo_Sample, Remove_Sample and Save_Results before their
 * statement is sent, but Save_Results still refuses bad counts before that point.
 */
#include "records/prtCount.h"
#include "records/numberText.h"
#include "db/dbModule.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/installSettings.h"
#include <optional>

using commonModule::Double_Quotes;
using commonModule::Trim_Blanks;

namespace {

QString labCode()
{
    return installSettings::value(installSettings::Default_Lab_Code);
}

// The trimmed text of a column, or nullopt when the row has no such column
// or it is Null.
std::optional<QString> trimmedColumn(const Recordset& rs, const char* column)
{
    const QString name = QLatin1String(column);
    if (!rs.hasField(name))
        return std::nullopt;
    const QVariant value = rs.field(name);
    if (value.isNull())
        return std::nullopt;
    return Trim_Blanks(value.toString());
}

// True when the statement's first row holds `expected` in `column`.  A failed
// statement, an answer without a row or a Null status count as not done.
bool answeredWith(Recordset rs, const char* column, const QString& expected)
{
    if (!rs.isOpen())
        return false;
    bool result = false;
    // A missing or Null column gives nullopt, which never equals `expected`, so the result stays
    // False.
    if (!rs.eof())
        result = trimmedColumn(rs, column) == expected;
    rs.close();
    return result;
}

}  // namespace

Recordset PrtCount::Get_PC_History(const QString& Lab_Number)
{
    // The lab code and lab number are trimmed and their quotes doubled. The answer comes back
    // open, for the caller to close.
    const QString statement = QStringLiteral("exec labrack.dbo.get_PC_History @labCode = '") +
                              Double_Quotes(Trim_Blanks(labCode())) + QStringLiteral("', ") +
                              QStringLiteral("@labNumber = '") + Double_Quotes(Trim_Blanks(Lab_Number)) +
                              QStringLiteral("'");
    return dbModule::Get_Recordset(statement, true);
}

bool PrtCount::Redo_Sample(const QString& Lab_Number, const QString&)
{
    // Checked before anything is built, so in debug mode the employee is never read either.
    if (commonModule::Debug_Mode)
        return true;
    // The lab number is quoted as given, without the trimming that Get_PC_History and Save_Results
    // apply.
    const QString statement =
        QStringLiteral("exec Lab.dbo.labtrack_inserttest  @labnumber = '") + Double_Quotes(Lab_Number) +
        QStringLiteral("', ") + QStringLiteral("@labcode = '") + Double_Quotes(labCode()) +
        QStringLiteral("', ") + QStringLiteral("@testgrp = 'PrtCount', ") +
        QStringLiteral("@class = 'REDO', ") + QStringLiteral("@comments = 'Test inserted by technician (") +
        Double_Quotes(Trim_Blanks(Curr_Employee().Full_name)) + QStringLiteral(")',") +
        QStringLiteral("@return_status = 'Y'");
    return answeredWith(dbModule::Get_Recordset(statement, true), "STATUS", QStringLiteral("READY"));
}

void PrtCount::Save_Results(const QString& Lab_Number, qint16 Emp_Num, const QVariant& sample_Volume,
                            const QVariant& PC2, const QVariant& PC5, const QVariant& PC15,
                            const QVariant& PC25, const QVariant& PC50, const QVariant& PC100,
                            const QVariant& PC200, const QString&)
{
    // The fixed part names the instrument, file name and method; the counts are appended after it,
    // in order.
    QString statement = QStringLiteral("exec Lab.dbo.import_PC002 @labnumber = '") +
                        Double_Quotes(Trim_Blanks(Lab_Number)) + QStringLiteral("', ") +
                        QStringLiteral("@instrumentid = 'PC002', ") +
                        QStringLiteral("@filename = 'USER_INTERFACE', ") + QStringLiteral("@labcode = '") +
                        Double_Quotes(Trim_Blanks(labCode())) + QStringLiteral("', ") +
                        QStringLiteral("@method = 'ISO4406', ");
    // A count goes in only as a number, never as whatever text it holds.
    auto appendNumber = [&](const char* piece, const char* what, const QVariant& value) {
        // Example: a Double 12.5 gives '12.5', Null gives '', the text " 7 " gives '7', and "12,5"
        // gives nullopt and an alert.
        const std::optional<QString> number = records::statementNumber(value);
        if (!number) {
            commonModule::Show_Alert(
                QStringLiteral("The %1 \"%2\" is not a number; the counts of %3 were not saved.")
                    .arg(QString::fromUtf8(what), value.toString(), Trim_Blanks(Lab_Number)));
            return false;
        }
        statement += QLatin1String(piece) + *number + QStringLiteral("', ");
        return true;
    };
    // The sample volume is checked first and the counts follow in a && chain, so the first bad
    // value stops the rest and only one alert is shown.
    bool numbers = appendNumber("@sampleVolume = '", "sample volume", sample_Volume);
    statement += QStringLiteral("@factorVolume = 1, ");
    numbers = numbers && appendNumber("@pc2m = '", "2 µm count", PC2) &&
              appendNumber("@pc5m = '", "5 µm count", PC5) &&
              appendNumber("@pc15m = '", "15 µm count", PC15) &&
              appendNumber("@pc25m = '", "25 µm count", PC25) &&
              appendNumber("@pc50m = '", "50 µm count", PC50) &&
              appendNumber("@pc100m = '", "100 µm count", PC100) &&
              appendNumber("@pc200m = '", "200 µm count", PC200);
    if (!numbers) {
        saveOk = false;
        return;
    }
    // Emp_Num is a qint16, so it goes in bare as digits.
    statement += QStringLiteral("@empnum = ") + QString::number(Emp_Num) + QStringLiteral(", ") +
                 QStringLiteral("@test = 'N' ");

    // Reached only after every count has passed. Debug mode therefore still refuses bad counts,
    // and it leaves Lab_Id and Run_no untouched.
    if (commonModule::Debug_Mode) {
        Status = QStringLiteral("DONE");
        Lab_Code = labCode();
        saveOk = true;
        return;
    }

    Recordset rs = dbModule::Get_Recordset(statement, true);
    bool outcome = false;
    if (rs.isOpen()) {
        if (!rs.eof()) {
            // Status changes only when the column is present and not Null; without it the outcome
            // stays False.
            if (const auto status = trimmedColumn(rs, "STATUS")) {
                outcome = *status == QLatin1String("DONE");
                Status = *status;
            }
            // Lab_Id and Lab_Code are copied untrimmed, each only when it is present and not Null.
            if (rs.hasField(QStringLiteral("LAB_ID")) && !rs.isNull(QStringLiteral("LAB_ID")))
                Lab_Id = rs.field(QStringLiteral("LAB_ID")).toString();
            if (rs.hasField(QStringLiteral("LAB_CODE")) && !rs.isNull(QStringLiteral("LAB_CODE")))
                Lab_Code = rs.field(QStringLiteral("LAB_CODE")).toString();
            if (rs.hasField(QStringLiteral("RUN_NO")) && !rs.isNull(QStringLiteral("RUN_NO"))) {
                bool ok = false;
                const int run = rs.field(QStringLiteral("RUN_NO")).toInt(&ok);
                // Run_no is a qint16, so 40000 or a value that is not a number leaves it
                // unchanged.
                if (ok && run >= -32768 && run <= 32767)
                    Run_no = qint16(run);
            }
        }
        rs.close();
    }
    // saveOk also ends up False when the statement failed or the answer had no row.
    saveOk = outcome;
}

bool PrtCount::Remove_Sample(const QString& Lab_Number, const QString& action)
{
    // No statement is sent in debug mode, and the action is not checked.
    if (commonModule::Debug_Mode)
        return true;
    // The action is quoted with its quotes doubled; the employee number goes in bare.
    const QString statement =
        QStringLiteral("exec lab.dbo.labtrack_testaction @labnumber = '") + Double_Quotes(Lab_Number) +
        QStringLiteral("', ") + QStringLiteral("@empnum = ") + QString::number(Curr_Employee().Emp_Num) +
        QStringLiteral(", ") + QStringLiteral("@labcode = '") + Double_Quotes(labCode()) +
        QStringLiteral("', ") + QStringLiteral("@testgrp = 'PrtCount', ") +
        QStringLiteral("@testaction = '") + Double_Quotes(action) + QStringLiteral("' ");
    // Success here means LAB_STATUS is "DONE", a different column from Redo_Sample's STATUS.
    return answeredWith(dbModule::Get_Recordset(statement, true), "LAB_STATUS", QStringLiteral("DONE"));
}
