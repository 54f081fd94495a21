// The ODBC driver manager behind db::Connection.
#include "db/dbConnection.h"
#include <QByteArray>
#include <QDateTime>
#include <langinfo.h>
#include <mutex>
#include <vector>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

// One environment for the process.  Pooling is switched on before the
// environment exists so that the driver manager can hand back a pooled
// connection to each short-lived connection object.  (unixODBC ignores this
// and pools the drivers that odbcinst.ini gives a CPTimeout, under
// Pooling=Yes, always with relaxed matching; other driver managers follow
// the calls.)
SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLSetEnvAttr(SQL_NULL_HENV, SQL_ATTR_CONNECTION_POOLING,
                      reinterpret_cast<SQLPOINTER>(SQL_CP_ONE_PER_DRIVER), SQL_IS_UINTEGER);
        SQLHENV h = SQL_NULL_HENV;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLSetEnvAttr(h, SQL_ATTR_CP_MATCH, reinterpret_cast<SQLPOINTER>(SQL_CP_RELAXED_MATCH), 0);
        return h;
    }();
    return env;
}

// Connection handles without a connection, kept for the next connection.
// The program opens a connection for every statement; with the driver
// manager's pooling that connection is an idle one handed back, but a newly
// allocated handle still costs its own set-up (its character conversions
// among it, and unixODBC 2.3.11 loses the conversions of every new handle
// that is handed a pooled connection: about 64 KB a statement).  A handle
// that has been disconnected serves a pooled connection as well as a new
// one, so it is kept and connected again; it has no conversions of its own
// any more, which matters only when its connect opens a new connection
// (OdbcConnection::open sees to that).
class IdleHandles {
public:
    // A kept handle when there is one, else a new one (`isNew`).
    SQLHDBC take(bool& isNew)
    {
        {
            std::lock_guard lock(mutex_);
            if (!handles_.empty()) {
                SQLHDBC h = handles_.back();
                handles_.pop_back();
                isNew = false;
                return h;
            }
        }
        isNew = true;
        return allocate();
    }

    static SQLHDBC allocate()
    {
        SQLHDBC h = SQL_NULL_HDBC;
        SQLAllocHandle(SQL_HANDLE_DBC, environment(), &h);
        return h;
    }

    // Takes back a disconnected handle; beyond the few the program ever has
    // open at once, a handle is freed.
    void giveBack(SQLHDBC h)
    {
        {
            std::lock_guard lock(mutex_);
            if (handles_.size() < MaxKept) {
                handles_.push_back(h);
                return;
            }
        }
        SQLFreeHandle(SQL_HANDLE_DBC, h);
    }

private:
    static constexpr std::size_t MaxKept = 4;
    std::mutex mutex_;
    std::vector<SQLHDBC> handles_;
};

IdleHandles& idleHandles()
{
    static IdleHandles handles;
    return handles;
}

QString fromSqlWChar(const SQLWCHAR* text, SQLLEN length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

std::u16string toSqlWChar(const QString& text)
{
    return text.toStdU16String();
}

bool isWarningState(const QString& state)
{
    return state.startsWith(QLatin1String("01"));
}

// The diagnostic records of one handle, in order.
QList<ListedError> diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QList<ListedError> list;
    if (handle == SQL_NULL_HANDLE)
        return list;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048];
        SQLSMALLINT textLength = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, text,
                                            SQLSMALLINT(std::size(text)), &textLength);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        ListedError error;
        error.sqlState = fromSqlWChar(state, 5);
        error.description = fromSqlWChar(text, std::min<SQLLEN>(textLength, SQLLEN(std::size(text)) - 1));
        if (error.sqlState == QLatin1String("HYT00") || error.sqlState == QLatin1String("HYT01"))
            error.number = QueryTimeoutNumber;
        else if (native != 0)
            error.number = native;
        else
            error.number = isWarningState(error.sqlState) ? 0 : GenericErrorNumber;
        list.append(error);
    }
    return list;
}

QVariant readColumn(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT sqlType)
{
    SQLLEN indicator = 0;
    switch (sqlType) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: case SQL_BIT: {
        SQLBIGINT value = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_SBIGINT, &value, 0, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return {};
        return QVariant(qlonglong(value));
    }
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: {
        double value = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_DOUBLE, &value, 0, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return {};
        return QVariant(value);
    }
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: case SQL_TYPE_DATE: case SQL_DATE: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!SQL_SUCCEEDED(SQLGetData(stmt, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return {};
        return QVariant(QDateTime(QDate(ts.year, ts.month, ts.day),
                                  QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000))));
    }
    default: {
        // Everything else as text, read in pieces.
        QString text;
        SQLWCHAR buffer[1024];
        for (;;) {
            const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                return text.isEmpty() ? QVariant() : QVariant(text);
            if (indicator == SQL_NULL_DATA)
                return {};
            const SQLLEN chars = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer))
                                     ? SQLLEN(std::size(buffer)) - 1
                                     : indicator / SQLLEN(sizeof(SQLWCHAR));
            text += fromSqlWChar(buffer, chars);
            if (rc == SQL_SUCCESS)
                break;
        }
        return QVariant(text);
    }
    }
}

class OdbcConnection final : public Connection {
public:
    ~OdbcConnection() override { close(); }

    void setConnectionTimeout(int seconds) override { connectionTimeout_ = seconds; }
    void setCommandTimeout(int seconds) override { commandTimeout_ = seconds; }

    void open(const QString& connectionString) override
    {
        close();
        std::u16string text = toSqlWChar(connectionString);
        bool isNew = false;
        dbc_ = idleHandles().take(isNew);
        bool connected = connect(text);
        // A connection without its text conversions (see conversionsLost) is
        // opened again.  A new handle's conversions went to the pool with its
        // new connection, which has them when it is handed back.  Any other
        // such connection is held open while a new handle connects, so that
        // the pool cannot hand it out again: it stays without conversions
        // until it has been idle longer than CPTimeout.
        std::vector<SQLHDBC> held;
        bool lost = connected && conversionsLost(dbc_);
        for (int attempt = 0; lost && attempt < MaxReopenings; ++attempt) {
            if (isNew) {
                SQLDisconnect(dbc_);
                isNew = false;
            } else {
                held.push_back(dbc_);
                dbc_ = IdleHandles::allocate();
                isNew = true;
            }
            connected = connect(text);
            lost = connected && conversionsLost(dbc_);
        }
        for (SQLHDBC h : held) {
            if (SQL_SUCCEEDED(SQLDisconnect(h)))
                idleHandles().giveBack(h);
            else
                SQLFreeHandle(SQL_HANDLE_DBC, h);
        }
        if (!connected) {
            QStringList parts;
            for (const auto& error : diagnostics(SQL_HANDLE_DBC, dbc_))
                parts << error.description;
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
            dbc_ = SQL_NULL_HDBC;
            throw ConnectionError(parts.isEmpty() ? QStringLiteral("The data source could not be opened.")
                                                  : parts.join(QLatin1Char('\n')));
        }
        if (lost) {
            // Better no statement than text stored garbled.
            SQLDisconnect(dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
            dbc_ = SQL_NULL_HDBC;
            throw ConnectionError(QStringLiteral("The driver manager gave no connection that converts text."));
        }
        connected_ = true;
    }

    ExecuteResult execute(const QString& statement) override
    {
        errors_.clear();
        ExecuteResult result;
        if (!connected_)
            return result;
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeout_)), 0);
        std::u16string text = toSqlWChar(statement);
        SQLRETURN rc = SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size()));
        errors_ += diagnostics(SQL_HANDLE_STMT, stmt);
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE || rc == SQL_NEED_DATA) {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            return result;
        }
        result.ok = true;   // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, or SQL_NO_DATA (no rows touched)
        result.rows = readEveryResult(stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return result;
    }

    QList<ListedError> errors() const override { return errors_; }

    void close() override
    {
        if (dbc_ != SQL_NULL_HDBC) {
            // The connection goes back to the driver manager's pool, the
            // handle to the idle ones; a handle that would not disconnect is
            // freed with whatever it still holds.
            if (!connected_ || SQL_SUCCEEDED(SQLDisconnect(dbc_)))
                idleHandles().giveBack(dbc_);
            else
                SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        }
        dbc_ = SQL_NULL_HDBC;
        connected_ = false;
    }

private:
    // The time-outs are handed over again on every connect: a connection
    // from the pool does not carry what was set on the handle before.
    bool connect(std::u16string& connectionString)
    {
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(SQLULEN(connectionTimeout_)), 0);
        SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(SQLULEN(connectionTimeout_)), 0);
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        return SQL_SUCCEEDED(SQLDriverConnectW(dbc_, nullptr,
                                               reinterpret_cast<SQLWCHAR*>(connectionString.data()),
                                               SQLSMALLINT(connectionString.size()), out,
                                               SQLSMALLINT(std::size(out)), &outLength,
                                               SQL_DRIVER_NOPROMPT));
    }

    // With pooling on, unixODBC 2.3.11 moves a newly opened connection's
    // character conversions from its handle to the pool as it adds the
    // connection there, and a disconnect leaves the handle without any; a
    // handle that had been connected before thus gives its next new
    // connection none at all, in the pool too.  Without them the driver
    // manager copies text between UTF-16 and a driver's narrow text byte by
    // byte, and "ü" reaches a UTF-8 database as the byte FC.  A "€" handed
    // through without a statement tells: converted, it comes back
    // unchanged; copied byte by byte, as U+00AC.  (A driver taking UTF-16
    // itself is never converted for, and one without SQLNativeSql cannot
    // tell: both are let be.  Only narrow text in UTF-8 can carry the "€".)
    static bool conversionsLost(SQLHDBC dbc)
    {
        static const bool narrowTextIsUtf8 = QByteArray(nl_langinfo(CODESET)) == "UTF-8";
        if (!narrowTextIsUtf8)
            return false;
        SQLWCHAR probe[] = {0x20AC, 0};
        SQLWCHAR answer[16] = {};
        SQLINTEGER length = 0;   // unixODBC says the driver's length in bytes here, so it is not read
        const SQLRETURN rc = SQLNativeSqlW(dbc, probe, 1, answer, SQLINTEGER(std::size(answer)), &length);
        return SQL_SUCCEEDED(rc) && answer[0] == 0x00AC;
    }

    // Connections opened again at most for one open: beyond, the open
    // fails rather than store text garbled.
    static constexpr int MaxReopenings = 4;

    // Reads the answer to its end: a procedure may list an error after its
    // first select, and only the last result tells it.  The rows of the
    // first result with columns are kept; the rows of any later set are
    // skipped, their diagnostics are not.
    Recordset readEveryResult(SQLHSTMT stmt)
    {
        Recordset rows;
        bool haveRows = false;
        QList<ListedError> lastFailure;
        // A driver that cannot step past an error repeats it; the bound
        // keeps such a driver from holding the bench.
        for (int result = 0; result < MaxResults; ++result) {
            SQLSMALLINT columns = 0;
            if (!haveRows && SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)) && columns > 0) {
                rows = readRows(stmt, columns);
                haveRows = true;
            }
            const SQLRETURN more = SQLMoreResults(stmt);
            if (more == SQL_NO_DATA)
                break;
            const QList<ListedError> listed = diagnostics(SQL_HANDLE_STMT, stmt);
            if (more == SQL_ERROR) {
                // An error ends its own result, not the answer; the same
                // error twice, or none said, is a driver that cannot go on.
                if (listed.isEmpty() || sameErrors(listed, lastFailure))
                    break;
                errors_ += listed;
                lastFailure = listed;
                continue;
            }
            errors_ += listed;
            if (!SQL_SUCCEEDED(more))
                break;
            lastFailure.clear();
        }
        return rows;
    }

    static bool sameErrors(const QList<ListedError>& a, const QList<ListedError>& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].number != b[i].number || a[i].sqlState != b[i].sqlState || a[i].description != b[i].description)
                return false;
        return true;
    }

    static constexpr int MaxResults = 10000;

    Recordset readRows(SQLHSTMT stmt, SQLSMALLINT columns)
    {
        QStringList names;
        QList<SQLSMALLINT> types;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
            SQLWCHAR name[256];
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeColW(stmt, c, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size,
                            &digits, &nullable);
            names << fromSqlWChar(name, std::min<SQLLEN>(nameLength, SQLLEN(std::size(name)) - 1));
            types << type;
        }
        QList<Recordset::Row> rows;
        for (;;) {
            const SQLRETURN rc = SQLFetch(stmt);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc)) {
                errors_ += diagnostics(SQL_HANDLE_STMT, stmt);
                break;
            }
            Recordset::Row row;
            row.reserve(columns);
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c)
                row << readColumn(stmt, c, types[c - 1]);
            rows << row;
        }
        return Recordset(names, rows);
    }

    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    int connectionTimeout_ = 0;
    int commandTimeout_ = 0;
    QList<ListedError> errors_;
};

}  // namespace

std::unique_ptr<Connection> createOdbcConnection()
{
    return std::make_unique<OdbcConnection>();
}

}  // namespace db
