#pragma once
// The logged-in technician.  One record for the whole process, reached
// through Curr_Employee(); the password check fills it.
#include "db/recordset.h"
#include "station/stationKind.h"
#include <QString>
#include <QVariant>

class Employee {
public:
    Employee();  // runs Employee_Reset

    // Station kind chosen at start; the test screen writes it.  Neither the
    // login nor the reset touches it.
    QString Station;
    // What the program does by station asks this, never the text.
    StationKind stationKind() const { return stationKindOf(Station); }
    QString Last_Name;
    QString First_Name;
    bool isAdmin = false;
    QString Lab_Code;        // the setting Default_Lab_Code after a reset
    QString Department;      // the technician's function group
    qint16 Emp_Num = -1;     // -1 when nobody is logged in
    QString Full_name;

    // Emp_Num -1, Full_name empty.
    void Employee_Refresh();
    // Clears everything but Station; Lab_Code becomes Default_Lab_Code.
    void Employee_Reset();
    // Checks the password with the laboratory database and fills the record.
    // True when the database knows the password.  A password the database
    // does not know resets the record; a failed statement, or an answer that
    // does not fit the record (Null fields, an employee number beyond 16
    // bits), changes nothing.
    bool Login(const QVariant& password);
    // The same check, telling also a database that did not answer it: every
    // execution of the password query timed out, so the password was never
    // checked.  The record is then left as it was.
    enum class LoginAnswer { Known, Refused, NoAnswer };
    LoginAnswer Check_Login(const QVariant& password);
    // The laboratory's employees of a function group with their supervisors.
    // The employee number is not used.
    Recordset Employee_List(const QVariant& employeeNumber, const QString& functionGroup,
                            bool includeDismissed);

    // The statement texts, for the two operations above.
    static QString Login_Statement(const QString& password, const QString& labCode);
    static QString Employee_List_Statement(const QString& labCode, const QString& functionGroup,
                                           bool includeDismissed);
};

// The one employee record, created at its first use.
Employee& Curr_Employee();
