#pragma once
// A connection whose every execution follows a script, for tests of dbModule's
// retry and error rules.
#include "db/dbConnection.h"
#include <QStringList>
#include <deque>

struct ScriptedStep {
    bool ok = true;
    QList<db::ListedError> errors;
    Recordset rows;
};

struct ConnectionScript {
    std::deque<ScriptedStep> steps;   // one per execution; the last repeats
    QStringList executed;             // statement texts, in order
    int opened = 0;
    bool refuseOpen = false;
    int commandTimeout = 0;      // as set on the last connection
    int connectionTimeout = 0;
};

class ScriptedConnection final : public db::Connection {
public:
    explicit ScriptedConnection(ConnectionScript& script) : script_(script) {}
    void setConnectionTimeout(int seconds) override { script_.connectionTimeout = seconds; }
    void setCommandTimeout(int seconds) override { script_.commandTimeout = seconds; }
    void open(const QString&) override
    {
        if (script_.refuseOpen)
            throw db::ConnectionError(QStringLiteral("Server does not exist or access denied."));
        ++script_.opened;
    }
    db::ExecuteResult execute(const QString& statement) override
    {
        script_.executed << statement;
        ScriptedStep step = script_.steps.front();
        if (script_.steps.size() > 1)
            script_.steps.pop_front();
        errors_ = step.errors;
        return {step.ok, step.ok ? step.rows : Recordset()};
    }
    QList<db::ListedError> errors() const override { return errors_; }
    void close() override {}

private:
    ConnectionScript& script_;
    QList<db::ListedError> errors_;
};
