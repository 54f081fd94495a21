/*
 * Builds the batch's database statements as text and reads their answers through
 * dbModule::Get_Recordset. Rows gather in `sample` one at a time through Add_New_Batch_Sample, or
 * from the database through Get_Batch_Samples, which replaces them once it has rows. Save_Batch
 * then sends all the rows at once and takes Batch_Id and Batch back from the answer. Numbers that
 * go into a statement bare must pass Is_Whole_Number first, or become null through idOrNull; texts
 * are trimmed and their single quotes doubled. Procedures that answer with ERROR and MESSAGE share
 * answeredWithoutError, which shows the database's message and closes the answer.
 */
#include "records/batch.h"
#include "db/dbModule.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/installSettings.h"

using commonModule::Double_Quotes;
using commonModule::Trim_Blanks;

namespace {

// get_active_batch and Save_Batch name the laboratory through this installation setting, not
// through Lab_Code; Get_Batch_Samples takes its lab code as a parameter instead.
QString labCode()
{
    return installSettings::value(installSettings::Default_Lab_Code);
}

// Null gives the empty text; any other value is turned into text and trimmed.
QString trimmedText(const QVariant& value)
{
    return value.isNull() ? QString() : Trim_Blanks(value.toString());
}

// The value between single quotes, trimmed, its own quotes doubled.
QString quoted(const QString& text)
{
    return QStringLiteral("'") + Double_Quotes(Trim_Blanks(text)) + QStringLiteral("'");
}

// The trimmed text of an id when it is a whole number (the only form that
// may go into a statement bare), else "null": a new batch.
QString idOrNull(const QVariant& id)
{
    // Example: " 42 " gives "42", which then goes into the statement without quotes.
    const QString text = trimmedText(id);
    return commonModule::Is_Whole_Number(text) ? text : QStringLiteral("null");
}

// The first row's ERROR is 0.  A Null or missing ERROR is no success.
bool noError(const Recordset& rs)
{
    if (!rs.hasField(QStringLiteral("ERROR")))
        return false;
    const QVariant error = rs.field(QStringLiteral("ERROR"));
    bool ok = false;
    // ok has to be checked as well: a text such as "abc" converts to 0.0 with ok False, and
    // without this check it would read as success. Both "0" and 0 pass.
    return !error.isNull() && error.toDouble(&ok) == 0.0 && ok;
}

QString message(const Recordset& rs)
{
    return rs.hasField(QStringLiteral("MESSAGE")) ? trimmedText(rs.field(QStringLiteral("MESSAGE")))
                                                  : QString();
}

// Runs a batch procedure that answers ERROR and MESSAGE: True when its first
// row has no error; otherwise `heading` and the database's message are shown.
bool answeredWithoutError(Recordset rs, const QString& heading = QString())
{
    // A statement that failed to open gives False, and this function shows no alert of its own.
    if (!rs.isOpen())
        return false;
    bool result = false;
    // An answer without rows also gives False, but nothing is shown.
    if (!rs.eof()) {
        result = noError(rs);
        if (!result)
            commonModule::Show_Alert(heading + message(rs));
    }
    // The answer is closed on every path after the open check, so callers need not close it.
    rs.close();
    return result;
}

}  // namespace

bool Batch::Is_Batch_Test_Group(const QString& sGroup)
{
    // The match is exact and case-sensitive, so "kf" or "TAN auto" are not batch groups.
    return sGroup == QLatin1String("KF") || sGroup == QLatin1String("TBN") ||
           sGroup == QLatin1String("TAN Auto");
}

bool Batch::Del_Sample_Position(const QVariant& vBatch_id, const QVariant& vPosition)
{
    // Both go in bare: anything but a whole number could change what the
    // database runs.
    const QString batchId = trimmedText(vBatch_id);
    const QString position = trimmedText(vPosition);
    if (!commonModule::Is_Whole_Number(batchId) || !commonModule::Is_Whole_Number(position))
        return false;
    // No heading is passed, so an alert shows only the database's MESSAGE.
    const QString statement = QStringLiteral("exec labrack.dbo.set_Batch_Sample_del @batch_id = ") +
                              batchId + QStringLiteral(", @position = ") + position;
    return answeredWithoutError(dbModule::Get_Recordset(statement, true));
}

Recordset Batch::Get_Available_Racks(const QString& InstrumentId, const QString& TestGroup)
{
    // Both texts are trimmed and quoted. The answer comes back open and unread, for the caller to
    // walk and close.
    const QString statement =
        QStringLiteral("exec labrack.dbo.get_BatchRacks_Available @instrument_id = '") +
        Double_Quotes(Trim_Blanks(InstrumentId)) + QStringLiteral("', @test_group = '") +
        Double_Quotes(Trim_Blanks(TestGroup)) + QStringLiteral("'");
    return dbModule::Get_Recordset(statement, true);
}

void Batch::Add_New_Batch_Sample(const QVariant& vBatch_id, const QVariant& vPosition,
                                 const QVariant& vSample_Id, const QVariant& vSample_Type,
                                 const QVariant& vWeight, const QVariant& vEmpNum)
{
    // Null stays Null, so the later checks on Weight here and on Sample_ID in Save_Batch still see
    // it. Anything else becomes trimmed text, so a numeric weight is stored as text.
    auto trimmed = [](const QVariant& value) {
        return value.isNull() ? value : QVariant(Trim_Blanks(value.toString()));
    };
    Samples row;
    row.Batch_Id = vBatch_id;
    if (!vPosition.isNull()) {
        bool ok = false;
        const int position = vPosition.toInt(&ok);
        // Position is a qint16: 40000, "abc" or Null all leave it at 0.
        if (ok && position >= -32768 && position <= 32767)
            row.Position = qint16(position);
    }
    row.Sample_ID = trimmed(vSample_Id);
    // A Null type leaves the type empty, and Save_Batch then sends an empty slot for it.
    if (!vSample_Type.isNull())
        row.Sample_Type = Trim_Blanks(vSample_Type.toString());
    row.Weight = trimmed(vWeight);
    // A row without weight carries no employee.
    row.Emp_Num = vWeight.isNull() ? QVariant() : vEmpNum;
    // The row is only appended; nothing checks for a repeated position or sample.
    sample.append(row);
}

bool Batch::Set_Batch_Closed(const QVariant& vBatchId, const QVariant& vFileName)
{
    // The file name's Null check comes first, and a name that is all blanks is refused after
    // trimming.
    const QString batchId = trimmedText(vBatchId);
    if (vFileName.isNull() || !commonModule::Is_Whole_Number(batchId))
        return false;
    const QString fileName = trimmedText(vFileName);
    if (fileName.isEmpty())
        return false;
    // completedBy is always this fixed text, not an employee.
    const QString statement = QStringLiteral("exec labrack.dbo.Set_Batch_Closed @batch_id = ") + batchId +
                              QStringLiteral(", ") + QStringLiteral("@file_name = '") +
                              Double_Quotes(fileName) + QStringLiteral("', ") +
                              QStringLiteral("@completedBy = '") + QStringLiteral("UI:Set_Batch_Closed") +
                              QStringLiteral("'");
    return answeredWithoutError(dbModule::Get_Recordset(statement, true));
}

Recordset Batch::Get_Batch_Samples(const QVariant& vBatch_id, const QString& vInstrument_Id,
                                   const QString& vLab_Code, const QString& vtest_group)
{
    // Lab code, instrument and test group are always quoted. Only the id may go in bare, and
    // otherwise it is sent as null.
    const QString statement = QStringLiteral("exec labrack.dbo.get_batch_samples @batch_id = ") +
                              idOrNull(vBatch_id) + QStringLiteral(", ") + QStringLiteral("@lab_code = ") +
                              quoted(vLab_Code) + QStringLiteral(", ") + QStringLiteral("@instrument_id = ") +
                              quoted(vInstrument_Id) + QStringLiteral(", ") +
                              QStringLiteral("@test_group = ") + quoted(vtest_group);
    Recordset rs = dbModule::Get_Recordset(statement, true);
    if (!rs.isOpen() || rs.eof())
        return rs;
    // `sample` is cleared only once the answer has rows, so a later Save_Batch sends exactly the
    // rows read here.
    sample.clear();
    // Read once, so every loaded row carries Curr_Employee's number; Add_New_Batch_Sample drops it
    // again for rows without a weight.
    const qint16 empNum = Curr_Employee().Emp_Num;
    for (; !rs.eof(); rs.moveNext()) {
        // Checked for each row, because each row carries its own ERROR; a row without an ERROR
        // column is skipped as well.
        if (!noError(rs))
            continue;
        Add_New_Batch_Sample(rs.field(QStringLiteral("BATCH_ID")), rs.field(QStringLiteral("POSITION")),
                             rs.field(QStringLiteral("SAMPLE_ID")),
                             rs.field(QStringLiteral("SAMPLE_TYPE")), rs.field(QStringLiteral("WEIGHT")),
                             empNum);
    }
    // The loop left the answer at its end, so it is rewound for the caller to read from the first
    // row.
    rs.moveFirst();
    return rs;
}

Recordset Batch::get_active_batch(const QString& vtest_group)
{
    // An open batch has neither a completion date nor a file name.
    const QString statement = QStringLiteral("select  ibl.* ") +
                              QStringLiteral("from    labrack.dbo.instrument_batch_log ibl (nolock) ") +
                              QStringLiteral("Where   ibl.Date_Completed is null ") +
                              QStringLiteral("and     ibl.[fileName] is null ") +
                              QStringLiteral("and     test_group = '") + Double_Quotes(Trim_Blanks(vtest_group)) +
                              QStringLiteral("' ") + QStringLiteral("and     lab_code = '") +
                              Double_Quotes(Trim_Blanks(labCode())) + QStringLiteral("' ");
    return dbModule::Get_Recordset(statement, true);
}

bool Batch::Set_BatchFile_Location(const QString& vInstrumentId, const QString& vTestGroup)
{
    const QString statement =
        QStringLiteral("select batchfile_location = labrack.dbo.get_batchfile_directory('") +
        Double_Quotes(Trim_Blanks(vInstrumentId)) + QStringLiteral("', '") +
        Double_Quotes(Trim_Blanks(vTestGroup)) + QStringLiteral("')");
    // This is the only statement in this file sent with False as the second argument.
    Recordset rs = dbModule::Get_Recordset(statement, false);
    if (!rs.isOpen())
        return false;
    bool result = false;
    if (!rs.eof() && rs.hasField(QStringLiteral("BATCHFILE_LOCATION"))) {
        const QVariant location = rs.field(QStringLiteral("BATCHFILE_LOCATION"));
        // A Null location leaves Export_Dir as it was and gives False.
        if (!location.isNull()) {
            Export_Dir = location.toString();
            result = true;
        }
    }
    rs.close();
    return result;
}

bool Batch::Save_Batch(const QVariant& vBatch_id, const QVariant& vBatch_Name,
                       const QVariant& vInstrument_Id, const QString& vtest_group)
{
    // Reset first, so every early return below leaves it False.
    is_RackFull = false;
    // The instrument is only checked for Null, not for blank text.
    if (vInstrument_Id.isNull() || Trim_Blanks(vtest_group).isEmpty() || !Is_Batch_Test_Group(vtest_group))
        return false;

    const QString batchId = idOrNull(vBatch_id);
    const QString name = trimmedText(vBatch_Name);
    // An empty name is sent as null rather than as ''.
    const QString batchName = name.isEmpty() ? QStringLiteral("null") : quoted(name);

    // One slot per row in each list, in row order, separated by commas; the
    // values lose their single quotes.
    QString ids, types, weights, employees;
    // Starts at -1, so is_RackFull comes out True only when exactly one row has no id: two such
    // rows give 1, and none gives -1.
    int withoutId = -1;
    // Only the first value that holds a comma is kept, for the alert.
    QString holdsComma;
    // Every value, Null included, adds its leading comma first. This keeps the same number of
    // slots in every list, so row k sits in slot k of each.
    auto append = [&](QString& list, const QVariant& value) {
        list += QLatin1Char(',');
        if (value.isNull())
            return;
        const QString text = value.toString().remove(QLatin1Char('\''));
        if (text.contains(QLatin1Char(',')) && holdsComma.isNull())
            holdsComma = text;
        list += text;
    };
    for (Samples& row : sample) {
        // This changes the row in `sample` itself: a weighed row with no employee gets the empty
        // text.
        if (!row.Weight.isNull() && row.Emp_Num.isNull())
            row.Emp_Num = QString(QLatin1String(""));
        append(ids, row.Sample_ID);
        append(types, row.Sample_Type);
        append(weights, row.Weight);
        append(employees, row.Emp_Num);
        if (row.Sample_ID.isNull() || Trim_Blanks(row.Sample_ID.toString()).isEmpty())
            ++withoutId;
    }
    if (!holdsComma.isNull()) {
        // A comma inside a value would move it and every later value of its
        // list into the next row's slot.
        commonModule::Show_Alert(
            QStringLiteral("The batch was not saved: the value \"%1\" holds a comma.").arg(holdsComma));
        return false;
    }
    // Example: ids "A" and "B" build ",A,B", which is sent as ',A,B,,', with a leading empty slot
    // and two trailing commas.
    if (!ids.isEmpty()) {
        for (QString* list : {&ids, &types, &weights, &employees})
            *list = QStringLiteral("'") + *list + QStringLiteral(",,'");
    }
    // ids is empty only when `sample` is empty, so a batch without rows sends nothing.
    if (ids.isEmpty() || types.isEmpty())
        return false;

    // The four lists go in already quoted and without doubling, because append removed their
    // single quotes.
    const QString statement = QStringLiteral("exec labrack.dbo.set_batch_samples    @batch_id = ") + batchId +
                              QStringLiteral(", ") + QStringLiteral("@batch_name = ") + batchName +
                              QStringLiteral(", ") + QStringLiteral("@sample_id = ") + ids +
                              QStringLiteral(", ") + QStringLiteral("@sample_type = ") + types +
                              QStringLiteral(", ") + QStringLiteral("@weight = ") + weights +
                              QStringLiteral(", ") + QStringLiteral("@emp_num = ") + employees +
                              QStringLiteral(", ") + QStringLiteral("@instrument_id = ") +
                              quoted(vInstrument_Id.toString()) + QStringLiteral(", ") +
                              QStringLiteral("@test_group = ") + quoted(vtest_group) + QStringLiteral(", ") +
                              QStringLiteral("@lab_code = '") + Double_Quotes(labCode()) + QStringLiteral("'");
    Recordset rs = dbModule::Get_Recordset(statement, true);
    bool result = false;
    if (rs.isOpen()) {
        if (!rs.eof()) {
            if (noError(rs)) {
                // Taken as the database gives them, so a new batch learns its id and name here.
                Batch_Id = rs.field(QStringLiteral("BATCH_ID"));
                Batch = rs.field(QStringLiteral("BATCH_NAME")).toString();
                result = true;
            } else {
                commonModule::Show_Alert(QStringLiteral("Error occured during save:\r\n\r\n") + message(rs));
            }
        }
        rs.close();
    }
    // Set whatever the statement's outcome, once the lists have been built.
    is_RackFull = withoutId == 0;
    return result;
}

bool Instrument::Set_DeviceStatus()
{
    return false;
}

bool Instrument::Reset()
{
    return false;
}
