#pragma once
// The stored procedures of the embedded laboratory database, as C++ functions
// over its tables.
#include "labdb/sqliteDb.h"
#include "labdb/statementReader.h"
#include <optional>

namespace labdb::detail {

// What a procedure answered: rows with columns, or no rowset at all.
struct ProcedureResult {
    bool hasRows = false;
    Rows rows;
};

// Binds the call's arguments to the procedure's parameters and runs it inside
// one transaction.  Throws StatementError for an unknown procedure, a wrong
// argument or an error the procedure raises (its changes are rolled back).
ProcedureResult runProcedure(Db& db, const Call& call);

}  // namespace labdb::detail
