/*
 * Runs each statement on a connection of its own and repeats it after query time-outs.
 * Get_Recordset and Execute_SQL open the connection through runOnce, which wraps the wait in the
 * wait sinks, then count time-outs with noteTimeouts and call themselves again while the count
 * allows. The counters, the last errors and the give-up flag are shared between calls: each call
 * sets or resets them at its start and end, and Last_Errors and Gave_Up_On_Timeouts read them
 * afterwards. Report_ADO_Errors joins the listed errors into one message for the alert sink that
 * setAlertSink installs.
 */
#include "db/dbModule.h"

namespace dbModule {

QString Connection_String;

namespace {
AlertSink& alertSink()
{
    // Empty until setAlertSink is called, so before then Report_ADO_Errors counts errors but shows
    // nothing.
    static AlertSink sink;
    return sink;
}
}  // namespace

void setAlertSink(AlertSink sink)
{
    alertSink() = std::move(sink);
}

namespace {
WaitSinks& waitSinks()
{
    static WaitSinks sinks;
    return sinks;
}
}  // namespace

void setWaitSinks(WaitSinks sinks)
{
    waitSinks() = std::move(sinks);
}

namespace {
// Executions so far of the statement of the running call; shared along one
// chain of repeats and 0 whenever no call runs.
qint16 recordsetRetryCount = 0;
// Counts Execute_SQL's executions the same way but apart from Get_Recordset's, so the two chains
// never add to each other.
qint16 executeRetryCount = 0;
QList<db::ListedError> lastErrors;
bool lastGaveUp = false;

std::unique_ptr<db::Connection> openConnection()
{
    auto connection = db::createConnection(Connection_String);
    // Set before open so that they are in place when the connection opens.
    connection->setCommandTimeout(Command_Timeout);
    connection->setConnectionTimeout(Connection_Timeout);
    connection->open(Connection_String);
    return connection;
}

// Opens a connection and runs the statement once: the program's wait for the
// database, however it ends.
db::ExecuteResult runOnce(std::unique_ptr<db::Connection>& connection, const QString& statement)
{
    if (waitSinks().beginning)
        waitSinks().beginning();
    // Over's destructor calls the over sink whether execute returns or openConnection or execute
    // throws; its try block keeps an exception from the sink from leaving a destructor.
    struct Over {
        ~Over()
        {
            // Also while a connection that could not be opened unwinds.
            try {
                if (waitSinks().over)
                    waitSinks().over();
            } catch (...) {
            }
        }
    } over;
    connection = openConnection();
    return connection->execute(statement);
}

// Adds one to the counter for every listed query time-out.
bool noteTimeouts(const db::Connection& connection, qint16& counter)
{
    bool timedOut = false;
    for (const auto& error : connection.errors()) {
        if (error.number == db::QueryTimeoutNumber) {
            timedOut = true;
            ++counter;
        }
    }
    return timedOut;
}

// Sets the counter back to 0 when the call returns, however it returns.
struct CounterReset {
    qint16& counter;
    ~CounterReset() { counter = 0; }
};
}  // namespace

Recordset Get_Recordset(const QString& statement, bool showErrors)
{
    int listedErrors = 0;
    return Get_Recordset(statement, showErrors, listedErrors);
}

Recordset Get_Recordset(const QString& statement, bool showErrors, int& listedErrors,
                        QString* listedMessage)
{
    listedErrors = 0;
    // Only the outermost call starts the count at 1; a repeat finds it running and adds to it.
    // With one time-out per execution: the first times out, giving 2, so it repeats; the fifth
    // times out, giving 6, above Max_Retries, so there are five executions at most.
    if (recordsetRetryCount == 0)
        recordsetRetryCount = 1;
    // The reset runs even when runOnce throws, so a failed open leaves no count behind for the
    // next call.
    CounterReset reset{recordsetRetryCount};

    lastErrors.clear();
    lastGaveUp = false;
    std::unique_ptr<db::Connection> connection;
    db::ExecuteResult result = runOnce(connection, statement);
    // Each execution overwrites this, so after repeats Last_Errors holds what the last one listed.
    lastErrors = connection->errors();
    if (result.ok) {
        // Rows come back even when errors were listed; listedErrors tells the caller how many.
        listedErrors = Report_ADO_Errors(*connection, showErrors, listedMessage);
        return result.rows;
    }
    const bool timedOut = noteTimeouts(*connection, recordsetRetryCount);
    if (timedOut && recordsetRetryCount <= Max_Retries) {
        // Closed before the repeat opens its own connection.
        connection->close();
        return Get_Recordset(statement, showErrors, listedErrors, listedMessage);
    }
    // True only when time-outs used up the repeats; a failure that listed no time-out leaves it
    // false.
    lastGaveUp = timedOut;
    return Recordset();
}

bool Execute_SQL(const QString& statement, bool showErrors)
{
    if (executeRetryCount == 0)
        executeRetryCount = 1;
    CounterReset reset{executeRetryCount};

    lastErrors.clear();
    lastGaveUp = false;
    std::unique_ptr<db::Connection> connection;
    db::ExecuteResult result = runOnce(connection, statement);
    lastErrors = connection->errors();
    // A statement that ran but listed an error with a nonzero number also fails. Because of the
    // short-circuit, Report_ADO_Errors, and so the alert, is reached only when the statement ran.
    if (result.ok && Report_ADO_Errors(*connection, showErrors) == 0)
        return true;
    const bool timedOut = noteTimeouts(*connection, executeRetryCount);
    if (timedOut && executeRetryCount <= Max_Retries) {
        connection->close();
        return Execute_SQL(statement, showErrors);
    }
    lastGaveUp = timedOut;
    return false;
}

QList<db::ListedError> Last_Errors()
{
    return lastErrors;
}

bool Gave_Up_On_Timeouts()
{
    return lastGaveUp;
}

int Report_ADO_Errors(const db::Connection& connection, bool show, QString* shownMessage)
{
    const auto errors = connection.errors();
    // With nothing listed, shownMessage is left as it was.
    if (errors.isEmpty())
        return 0;
    QString message;
    int count = 0;
    for (const auto& error : errors) {
        // Number 0 marks a warning, which is neither counted nor shown: listed numbers 0 and 50000
        // give a count of 1 and one Error[50000] block.
        if (error.number == 0)
            continue;
        ++count;
        message += QStringLiteral("Error[%1]\r\n\r\n%2\r\n\r\n\r\n")
                       .arg(error.number)
                       .arg(error.description);
    }
    // Set even when every entry was a warning, and then to empty text.
    if (shownMessage)
        *shownMessage = message;
    if (!message.isEmpty() && show && alertSink())
        alertSink()(message);
    return count;
}

}  // namespace dbModule
