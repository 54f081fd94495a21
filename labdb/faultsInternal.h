#pragma once
// What the embedded connection asks of the test hooks.
#include "db/dbConnection.h"
#include <functional>

namespace labdb::detail {

enum class FaultKind { None, Timeout, Fail, ListAfter, Hold };

struct FaultOutcome {
    FaultKind kind = FaultKind::None;
    QList<db::ListedError> errors;
    std::function<void(const QString&)> during;  // a held execution's wait
};

// Logs the statement and takes the first fault that matches it; a held
// execution's wait has passed when it returns.
FaultOutcome receive(const QString& statement);
// Throws db::ConnectionError when an opening is to fail.
void checkOpen();

}  // namespace labdb::detail
