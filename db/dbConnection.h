#pragma once
// The seam under dbModule: one connection to something that answers the
// laboratory's statement texts.  The ODBC driver manager is the default; the
// embedded stand-in of the laboratory database and test scripts plug in here,
// chosen by the Driver key of the connection string.
#include "db/recordset.h"
#include <QString>
#include <QList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace db {

// ADO's number for the query time-out (&H80040E31).
constexpr long QueryTimeoutNumber = -2147217871L;
// ADO's number for an unspecified provider error (&H80004005).
constexpr long GenericErrorNumber = -2147467259L;

// One entry of the connection's error list.  Number 0 marks an informational
// message, which is neither counted nor shown.
struct ListedError {
    long number = 0;
    QString sqlState;
    QString description;
};

// Opening the connection failed: data source missing, database unreachable,
// login refused.  dbModule lets this through to the central guard.
class ConnectionError : public std::runtime_error {
public:
    ConnectionError(const QString& driverMessage)
        : std::runtime_error(driverMessage.toStdString()), message(driverMessage) {}
    QString message;
};

struct ExecuteResult {
    bool ok = false;        // the statement ran
    Recordset rows;         // its first result with columns; never opened if none
};

class Connection {
public:
    virtual ~Connection() = default;
    // Both in seconds; set before open().
    virtual void setConnectionTimeout(int seconds) = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // Throws ConnectionError when the connection cannot be opened.
    virtual void open(const QString& connectionString) = 0;
    // Runs one statement text.  The error list is replaced by what this
    // execution listed (errors, warnings and informational messages).
    virtual ExecuteResult execute(const QString& statement) = 0;
    virtual QList<ListedError> errors() const = 0;
    virtual void close() = 0;
};

using ConnectionFactory = std::function<std::unique_ptr<Connection>()>;

// Connection strings whose Driver key (braces and case ignored) names
// `driverName` are served by `factory`; all others go to ODBC.
void registerDriver(const QString& driverName, ConnectionFactory factory);
void unregisterDriver(const QString& driverName);

// The value of one key of a connection string (case-insensitive key, braces
// around the value removed); empty when absent.
QString connectionStringValue(const QString& connectionString, const QString& key);

// A new, unopened connection for this connection string.
std::unique_ptr<Connection> createConnection(const QString& connectionString);

// The ODBC implementation (the driver manager), exposed for tests and benchmarks.
std::unique_ptr<Connection> createOdbcConnection();

}  // namespace db
