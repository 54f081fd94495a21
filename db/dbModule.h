#pragma once
// The one road from the program to the laboratory database.  Every call opens
// its own connection, runs its statement once (again after a query time-out,
// at most five executions in all) and lets the connection go.
#include "db/recordset.h"
#include "db/dbConnection.h"
#include <QString>
#include <functional>

namespace dbModule {

// The connection string of every connection; set from the installation
// setting Db_Connection_String at start.  Never logged or shown.
extern QString Connection_String;

constexpr int Max_Retries = 5;
constexpr int Command_Timeout = 20;       // seconds
constexpr int Connection_Timeout = 300;   // seconds

// Rows of the statement, or a never-opened recordset after a failure.
// Throws db::ConnectionError when the connection cannot be opened.
Recordset Get_Recordset(const QString& statement, bool showErrors);
// The same, also telling how many errors (number other than 0) the
// connection listed after the statement ran: rows may come back with an error
// raised after them, and a caller that writes must not take them as success.
// When `listedMessage` is given, the listed errors' text is left there too.
Recordset Get_Recordset(const QString& statement, bool showErrors, int& listedErrors,
                        QString* listedMessage = nullptr);
// True when the statement ran and listed no error with a number other than 0.
// Throws db::ConnectionError when the connection cannot be opened.
bool Execute_SQL(const QString& statement, bool showErrors);
// What the connection listed at the end of the last Get_Recordset or
// Execute_SQL (after its last repeat), so that a caller whose statement failed
// can say what the database answered.
QList<db::ListedError> Last_Errors();
// True when the last Get_Recordset or Execute_SQL gave up on its time-outs:
// its statement timed out on every execution it was allowed, so the database
// never answered.  Unchanged by what the call returned; False after any
// other end (success, another failure, a connection that could not be
// opened).
bool Gave_Up_On_Timeouts();
// Counts the listed errors whose number is not 0 and, when asked, shows them
// together in one alert.
int Report_ADO_Errors(const db::Connection& connection, bool show, QString* message = nullptr);

// Where Report_ADO_Errors shows its alert.  The database layer knows no
// screen: the shell hands it its alert box (commonModule::Show_Alert) when it
// starts; until then a listed error is counted but shown nowhere.
using AlertSink = std::function<void(const QString& message)>;
void setAlertSink(AlertSink sink);

// Told when the program is about to wait for the database and when it has
// stopped waiting: around every execution (each repeat too), from the opening
// of its connection to its end, however it ends.  The shell puts on the
// screen what the technician is to see during the wait, and drops afterwards
// what was clicked or typed while it lasted.
struct WaitSinks {
    std::function<void()> beginning;
    std::function<void()> over;
};
void setWaitSinks(WaitSinks sinks);

}  // namespace dbModule
