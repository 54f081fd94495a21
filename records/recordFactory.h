#pragma once
// The per-sample record a rack position holds, chosen by the logged-in
// station's kind; the rack sees only the common SampleRecord.  This folder
// lies below the rack and the screens, so it makes the records of its own
// classes (weighing, particle count) and leaves the screening stations'
// record to the maker the screening subsystem registers when the program
// starts (screening::useScreenRecords).
#include "records/sampleRecord.h"
#include "station/stationKind.h"
#include <QString>
#include <functional>
#include <memory>

namespace records {

// Makes the record of a position that shows `labNumber`.
using RecordMaker = std::function<std::unique_ptr<SampleRecord>(const QString& labNumber)>;

// From now on the positions at the screening stations hold what `maker`
// makes; an empty maker takes it back.
void setScreeningRecordMaker(RecordMaker maker);

// A Weights at the weighing stations, a PrtCount at the particle-count
// stations, the registered maker's record at the screening stations; null at
// any other.  Throws std::logic_error at a screening station while no maker
// is registered: a start that forgot it, which must not pass for a rack
// without records.
std::unique_ptr<SampleRecord> recordForStation(StationKind station, const QString& labNumber);

}  // namespace records
