#pragma once
// Test hooks of the embedded laboratory database: make chosen executions time
// out, fail or list messages, make opening a connection fail, and read back
// every statement text the database received, in order.
//
// A pattern is a piece of text looked for in the statement, case-insensitively
// (an empty pattern matches every statement).  Each matching execution uses up
// one of the counted faults; faults registered first are used first.
#include "db/dbConnection.h"
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

namespace labdb {

// ADO's number for an error in the command text (&H80040E14); the embedded
// database lists it for every statement it refuses or whose procedure raises
// an error.
constexpr long CommandErrorNumber = -2147217900L;

struct Faults {
    // The next `count` executions matching `pattern` end with the query
    // time-out (db::QueryTimeoutNumber listed, the statement not run).
    static void timeoutNext(const QString& pattern, int count = 1);
    // The next `count` executions matching `pattern` fail with this error
    // listed (the statement not run).
    static void failNext(const QString& pattern, int count = 1,
                         long number = CommandErrorNumber,
                         const QString& message = QStringLiteral("Injected failure"));
    // The next `count` executions matching `pattern` run as usual and then
    // list these messages (number 0 for informational ones).
    static void listAfterNext(const QString& pattern, const QList<db::ListedError>& messages,
                              int count = 1);
    // Shorthands of listAfterNext for one warning or one informational message.
    static void warnNext(const QString& pattern, const QString& message, long number = 50000,
                         int count = 1);
    static void infoNext(const QString& pattern, const QString& message, int count = 1);
    // The next `count` executions matching `pattern` keep the program waiting
    // for the database while `during` runs (given the statement text), then
    // run as usual: a slow database, with a look at what the program shows
    // meanwhile.
    static void holdNext(const QString& pattern, std::function<void(const QString&)> during,
                         int count = 1);
    // The next `count` openings of a connection throw db::ConnectionError.
    static void failNextOpen(int count = 1,
                             const QString& message = QStringLiteral("Login failed."));
    // Forgets every fault not yet used.
    static void clear();
};

// Every statement text received, exactly as sent, in order (faulted ones too;
// past 20000 texts the older half is dropped).
QStringList statementLog();
void clearStatementLog();

}  // namespace labdb
