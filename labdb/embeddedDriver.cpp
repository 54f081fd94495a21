/*
 * Plugs the embedded SQLite laboratory database into db's driver registry, so the driver name
 * produces EmbeddedConnection objects. A connection borrows a pooled handle when it opens, checks
 * once per handle that the file holds a rack table, and gives the handle back on close or
 * destruction. execute first lets the fault settings decide on the text. It then reads the text
 * into either a procedure call or rewritten SQL with bound values, and runs it. Failures come back
 * as a false result with one listed error, not as exceptions.
 */
#include "labdb/embeddedDriver.h"
#include "labdb/faults.h"
#include "labdb/faultsInternal.h"
#include "labdb/procedures.h"
#include "labdb/sqliteDb.h"
#include "labdb/statementReader.h"
#include "db/dbConnection.h"
#include <QHash>

namespace labdb {

namespace {

using detail::StatementError;

const QString ErrorPrefix = QStringLiteral("[Embedded Lab Database]");

class EmbeddedConnection final : public db::Connection {
public:
    // Returns the pooled handle even when the caller never closes.
    ~EmbeddedConnection() override { close(); }

    // Timeouts are accepted and ignored.
    void setConnectionTimeout(int) override {}
    void setCommandTimeout(int) override {}

    void open(const QString& connectionString) override
    {
        // Reopening first gives back any handle already held.
        close();
        detail::checkOpen();
        const QString file = db::connectionStringValue(connectionString, QStringLiteral("Database"));
        if (file.isEmpty())
            throw db::ConnectionError(ErrorPrefix + QStringLiteral("No database named in the connection string."));
        try {
            db_ = detail::acquire(file);
            // The flag lives on the pooled handle, so the table probe runs once per handle, not
            // once per open.
            if (!db_->checkedSchema) {
                if (db_->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'rack'")).isNull())
                    throw detail::SqlError(QStringLiteral("the file holds no laboratory database"));
                db_->checkedSchema = true;
            }
        } catch (const detail::SqlError& e) {
            // On failure the connection stays closed and the handle is not given back to the pool.
            db_.reset();
            throw db::ConnectionError(ErrorPrefix + QStringLiteral("Cannot open database: ") + e.text);
        }
    }

    db::ExecuteResult execute(const QString& statement) override
    {
        // errors() reports only the latest statement.
        errors_.clear();
        const detail::FaultOutcome fault = detail::receive(statement);
        // These faults fail the text before it is read or run, even on a closed connection.
        if (fault.kind == detail::FaultKind::Timeout || fault.kind == detail::FaultKind::Fail) {
            errors_ = fault.errors;
            return {false, Recordset()};
        }
        if (!db_) {
            fail(QStringLiteral("Operation is not allowed when the object is closed."));
            return {false, Recordset()};
        }
        db::ExecuteResult result;
        try {
            result = run(statement);
        } catch (const StatementError& e) {
            fail(e.text);
            return {false, Recordset()};
        } catch (const detail::SqlError& e) {
            fail(e.text);
            return {false, Recordset()};
        } catch (const std::exception& e) {
            fail(QString::fromLocal8Bit(e.what()));
            return {false, Recordset()};
        }
        // ListAfter runs the statement, then lists the fault's errors beside a successful result.
        if (fault.kind == detail::FaultKind::ListAfter)
            errors_ = fault.errors;
        return result;
    }

    QList<db::ListedError> errors() const override { return errors_; }

    void close() override
    {
        if (db_)
            detail::release(std::move(db_));
        db_.reset();
    }

private:
    // The program sends the same texts again and again (the rack list, the
    // rack's contents on every return to it, the taking of the rack): what
    // the reader made of a text is kept.  A refused text is read again each
    // time, so that it fails the same way.  A login's text carries the
    // typed password and is never kept.
    static detail::Statement readOnce(const QString& text)
    {
        thread_local QHash<QString, detail::Statement> known;
        const auto it = known.constFind(text);
        if (it != known.constEnd())
            return *it;
        detail::Statement statement = detail::readStatement(text);
        if (statement.isCall && statement.call.name.compare(QLatin1String("validate_password"), Qt::CaseInsensitive) == 0)
            return statement;
        // At 256 texts the whole cache is emptied at once; no single entry is evicted.
        if (known.size() >= 256)
            known.clear();
        known.insert(text, statement);
        return statement;
    }

    db::ExecuteResult run(const QString& text)
    {
        const detail::Statement statement = readOnce(text);
        if (statement.isCall) {
            detail::ProcedureResult answer = detail::runProcedure(*db_, statement.call);
            // A procedure that produces no rows still succeeds, with an empty Recordset.
            if (!answer.hasRows)
                return {true, Recordset()};
            return {true, std::move(answer.rows).toRecordset()};
        }
        // The reader decides whether the rewritten SQL is queried for rows or only executed.
        if (statement.sql.returnsRows) {
            detail::Rows rows = db_->queryProgram(statement.sql.sql, statement.sql.values);
            return {true, std::move(rows).toRecordset()};
        }
        db_->executeProgram(statement.sql.sql, statement.sql.values);
        return {true, Recordset()};
    }

    void fail(const QString& message)
    {
        // Each failure becomes one error with CommandErrorNumber, SQLSTATE 42000 and the driver
        // prefix.
        errors_ = {{CommandErrorNumber, QStringLiteral("42000"), ErrorPrefix + message}};
    }

    std::shared_ptr<detail::Db> db_;
    QList<db::ListedError> errors_;
};

}  // namespace

void registerEmbeddedDriver()
{
    // Every connection the registry makes is a fresh, closed EmbeddedConnection.
    db::registerDriver(QLatin1String(DriverName), [] { return std::make_unique<EmbeddedConnection>(); });
}

}  // namespace labdb
