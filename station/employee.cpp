/*
 * Fills the process-wide Employee record from the laboratory database and builds the statement
 * texts it sends. Check_Login runs the password statement and then does one of three things: it
 * resets the record when there is no row, leaves it untouched when the statement failed or the
 * fields do not fit, or copies the row into it. Login only reports whether that answer was Known.
 * Both statements name the laboratory from the record's Lab_Code, which Employee_Reset reads from
 * the install settings.
 */
#include "station/employee.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/installSettings.h"
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    // Only trailing blanks are dropped from the password; leading ones stay, so " pw  " is sent as
    // " pw".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// A whole number within the 16-bit range, or nothing.  The range is checked
// before any conversion to an integer type, so a huge or non-numeric answer
// is refused rather than wrapped.
std::optional<qint16> employeeNumber(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<qint16>::min() ||
        d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(d);
}

}  // namespace

// Starting through the reset gives a new record the same state as a logged-out one, with Lab_Code
// already taken from the settings.
Employee::Employee() { Employee_Reset(); }

void Employee::Employee_Refresh()
{
    // Unlike Employee_Reset, this keeps isAdmin, the names, Department and Lab_Code.
    Emp_Num = -1;
    Full_name.clear();
}

void Employee::Employee_Reset()
{
    Emp_Num = -1;
    isAdmin = false;
    First_Name.clear();
    Last_Name.clear();
    Full_name.clear();
    Department.clear();
    try {
        Lab_Code = installSettings::value(installSettings::Default_Lab_Code);
    } catch (const installSettings::SettingsError&) {
        // Without a settings file the program does not get past its start;
        // a record made before that simply has no laboratory code yet.
        Lab_Code.clear();
    }
}

QString Employee::Login_Statement(const QString& password, const QString& labCode)
{
    // The password and the laboratory code each stand between single quotes with their own quotes
    // doubled.
    return QStringLiteral("exec lab.dbo.validate_password @source = 'Zub', ") +
           QStringLiteral("@UserPassword = '") + commonModule::Double_Quotes(withoutTrailingBlanks(password)) +
           QStringLiteral("', ") + QStringLiteral("@labcode = '") + commonModule::Double_Quotes(labCode) +
           QStringLiteral("'");
}

bool Employee::Login(const QVariant& password)
{
    return Check_Login(password) == LoginAnswer::Known;
}

Employee::LoginAnswer Employee::Check_Login(const QVariant& password)
{
    Recordset rs = dbModule::Get_Recordset(Login_Statement(password.toString(), Lab_Code), true);
    // No columns means the statement itself failed. Gave_Up_On_Timeouts tells a timed-out query
    // apart from any other failure, and in neither case is the record touched.
    if (rs.fieldCount() == 0)
        return dbModule::Gave_Up_On_Timeouts() ? LoginAnswer::NoAnswer : LoginAnswer::Refused;
    // Columns but no row means the database does not know the password, so the record is cleared.
    if (rs.eof()) {
        Employee_Reset();
        return LoginAnswer::Refused;
    }
    const QVariant num = rs.field(QStringLiteral("EMP_NUM"));
    if (num.isNull())
        return LoginAnswer::Refused;
    // An answer that does not fit the record is refused like a failed check,
    // leaving the record as it was.
    const QVariant admin = rs.field(QStringLiteral("ISADMIN"));
    const QVariant first = rs.field(QStringLiteral("FIRSTNAME"));
    const QVariant last = rs.field(QStringLiteral("LASTNAME"));
    const QVariant func = rs.field(QStringLiteral("Zub_Func"));
    const std::optional<qint16> number = employeeNumber(num);
    // All five columns are checked before anything is written, so a refused answer never leaves a
    // half-filled record.
    if (!number || admin.isNull() || first.isNull() || last.isNull() || func.isNull())
        return LoginAnswer::Refused;

    Emp_Num = *number;
    // Only an ISADMIN that converts to exactly 1 makes the technician an administrator.
    isAdmin = admin.toInt() == 1;
    // Full_name is built from the trimmed names, while First_Name and Last_Name keep the text
    // exactly as answered.
    Full_name = first.toString().trimmed() + QLatin1Char(' ') + last.toString().trimmed();
    First_Name = first.toString();
    Last_Name = last.toString();
    Department = func.toString().trimmed();
    rs.close();
    return LoginAnswer::Known;
}

QString Employee::Employee_List_Statement(const QString& labCode, const QString& functionGroup,
                                          bool includeDismissed)
{
    const QString code = commonModule::Double_Quotes(labCode);
    const QString group = commonModule::Double_Quotes(functionGroup);
    QString s = QStringLiteral("select * ") + QStringLiteral("from   mordt.dbo.view_employees(nolock) ") +
                QStringLiteral("where  lab_code = '") + code + QStringLiteral("' ");
    if (!includeDismissed)
        s += QStringLiteral("and    dismissed = 'N'");
    // With a function group the statement becomes a union: the laboratory's employees of that
    // group, plus everyone whose emp_num is the supervisor_id of such an employee.
    if (!functionGroup.isEmpty()) {
        s += QStringLiteral("and    (func_group is not null and func_group = '") + group + QStringLiteral("') ") +
             QStringLiteral("union ") + QStringLiteral("select * ") +
             QStringLiteral("from   mordt.dbo.view_employees(nolock)") + QStringLiteral("where  emp_num in ( ") +
             QStringLiteral("select  distinct ") + QStringLiteral("supervisor_id ") +
             QStringLiteral("from    mordt.dbo.view_employees(nolock) ") + QStringLiteral("where   lab_code = '") +
             code + QStringLiteral("' ") + QStringLiteral("and     (func_group is not null and func_group = '") +
             group + QStringLiteral("') ");
        // The closing bracket ends the subquery. When dismissed employees are left out, that test
        // applies to the supervised employees inside the subquery, not to the supervisors chosen
        // by emp_num.
        s += includeDismissed ? QStringLiteral(")") : QStringLiteral("and    dismissed = 'N')");
    }
    // The ordering follows the whole union, so it sorts both parts together.
    s += QStringLiteral("Order ") + QStringLiteral("by    job_desc, ") + QStringLiteral("full_name ");
    return s;
}

Recordset Employee::Employee_List(const QVariant&, const QString& functionGroup, bool includeDismissed)
{
    // The employee number is ignored; the laboratory comes from this record's Lab_Code.
    return dbModule::Get_Recordset(Employee_List_Statement(Lab_Code, functionGroup, includeDismissed), true);
}

Employee& Curr_Employee()
{
    // The function-local static is constructed on the first call, and every caller gets that same
    // record.
    static Employee record;
    return record;
}
