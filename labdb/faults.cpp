/*
 * Keeps one process-wide list of counted faults, an opening-failure counter with its message, and
 * the statement log, all guarded by a single mutex. Each Faults setter except failNextOpen queues
 * one entry carrying the errors it will list; failNextOpen only sets the counter. For every
 * statement the embedded connection calls receive, which logs the text and consumes the first
 * matching entry under the lock, then runs a held entry's callback once the lock is released.
 * checkOpen spends the opening counter by throwing.
 */
#include "labdb/faults.h"
#include "labdb/faultsInternal.h"
#include <deque>
#include <mutex>

namespace labdb {

namespace {

// Once the log holds this many texts, take drops the oldest 10000 before appending, so from then
// on it holds between 10001 and 20000 entries.
constexpr qsizetype MaxLogged = 20000;

struct Fault {
    detail::FaultKind kind;
    QString pattern;
    // Executions still to be faulted; take erases the entry when this reaches zero.
    int remaining;
    QList<db::ListedError> errors;
    std::function<void(const QString&)> during;
};

std::mutex faultMutex;
std::deque<Fault>& faults()
{
    static std::deque<Fault> list;
    return list;
}
int& openFailures()
{
    static int count = 0;
    return count;
}
QString& openMessage()
{
    static QString message;
    return message;
}
QStringList& log()
{
    static QStringList texts;
    return texts;
}

void add(detail::FaultKind kind, const QString& pattern, int count, QList<db::ListedError> errors,
         std::function<void(const QString&)> during = {})
{
    // A count of zero or less queues nothing.
    if (count <= 0)
        return;
    std::lock_guard lock(faultMutex);
    faults().push_back({kind, pattern, count, std::move(errors), std::move(during)});
}

}  // namespace

void Faults::timeoutNext(const QString& pattern, int count)
{
    add(detail::FaultKind::Timeout, pattern, count,
        {{db::QueryTimeoutNumber, QStringLiteral("HYT00"),
          QStringLiteral("[Embedded Lab Database]Query timeout expired")}});
}

void Faults::failNext(const QString& pattern, int count, long number, const QString& message)
{
    add(detail::FaultKind::Fail, pattern, count, {{number, QStringLiteral("42000"), message}});
}

void Faults::listAfterNext(const QString& pattern, const QList<db::ListedError>& messages, int count)
{
    add(detail::FaultKind::ListAfter, pattern, count, messages);
}

void Faults::warnNext(const QString& pattern, const QString& message, long number, int count)
{
    listAfterNext(pattern, {{number, QStringLiteral("01000"), message}}, count);
}

void Faults::infoNext(const QString& pattern, const QString& message, int count)
{
    listAfterNext(pattern, {{0, QStringLiteral("01000"), message}}, count);
}

void Faults::holdNext(const QString& pattern, std::function<void(const QString&)> during, int count)
{
    add(detail::FaultKind::Hold, pattern, count, {}, std::move(during));
}

void Faults::failNextOpen(int count, const QString& message)
{
    std::lock_guard lock(faultMutex);
    // Replaces any pending count instead of adding to it; a negative count switches opening
    // failures off.
    openFailures() = std::max(0, count);
    openMessage() = message;
}

void Faults::clear()
{
    std::lock_guard lock(faultMutex);
    faults().clear();
    // The opening message and the statement log are left as they are.
    openFailures() = 0;
}

QStringList statementLog()
{
    std::lock_guard lock(faultMutex);
    return log();
}

void clearStatementLog()
{
    std::lock_guard lock(faultMutex);
    log().clear();
}

namespace detail {

namespace {

// Logs the statement and takes the first fault that matches it.
FaultOutcome take(const QString& statement)
{
    std::lock_guard lock(faultMutex);
    // The log serves tests; in a long working day it keeps only the latest
    // statements so that it cannot grow without end.
    if (log().size() >= MaxLogged)
        log().remove(0, MaxLogged / 2);
    log() << statement;
    auto& list = faults();
    // Entries are tried in registration order: with two entries matching "SELECT", counts 2 and 1,
    // the first two such statements take the first entry and the third takes the second.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it->pattern.isEmpty() && !statement.contains(it->pattern, Qt::CaseInsensitive))
            continue;
        // Copied before the erase below, which invalidates the entry it came from.
        FaultOutcome outcome{it->kind, it->errors, it->during};
        if (--it->remaining <= 0)
            list.erase(it);
        return outcome;
    }
    // No match: kind None with no errors.
    return {};
}

}  // namespace

FaultOutcome receive(const QString& statement)
{
    FaultOutcome outcome = take(statement);
    // The wait runs without the lock: what runs meanwhile may look at the
    // log or add faults.
    if (outcome.kind == FaultKind::Hold && outcome.during)
        outcome.during(statement);
    return outcome;
}

void checkOpen()
{
    std::lock_guard lock(faultMutex);
    if (openFailures() > 0) {
        --openFailures();
        // The lock_guard releases the mutex as the exception unwinds.
        throw db::ConnectionError(openMessage());
    }
}

}  // namespace detail
}  // namespace labdb
