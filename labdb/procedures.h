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

// The query behind outstanding_rackTests: ?1 rack name, ?2 test group,
// ?3 1 to list test racks too.  Shared with the benchmark that compares the
// stand-in with SQLite run directly.
extern const char* const RackContentsSql;
// The queries behind outstanding_racks (?1 lab code, ?2 test group or Null,
// ?3 priority or Null, ?4 1 to list test racks too) and behind
// rack_acquisition_upd (the rack's holder by ?1 rack id; taking it: ?1 employee,
// ?2 station, ?3 time, ?4 rack id), shared with the same benchmark.
extern const char* const OutstandingRacksSql;
extern const char* const RackHolderSql;
extern const char* const RackTakeSql;

}  // namespace labdb::detail
