#pragma once
// What the embedded connection asks of the test hooks.
#include "db/dbConnection.h"

namespace labdb::detail {

enum class FaultKind { None, Timeout, Fail, ListAfter };

struct FaultOutcome {
    FaultKind kind = FaultKind::None;
    QList<db::ListedError> errors;
};

// Logs the statement and takes the first fault that matches it.
FaultOutcome receive(const QString& statement);
// Throws db::ConnectionError when an opening is to fail.
void checkOpen();

}  // namespace labdb::detail
