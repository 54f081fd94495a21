#pragma once
// The per-sample record a rack position holds, chosen by the logged-in
// station's kind.  This is the one place that knows every record class; the
// rack sees only the common SampleRecord.
#include "records/sampleRecord.h"
#include "station/stationKind.h"
#include <QString>
#include <memory>

class Screen;

namespace records {

// A Screen at the screening stations, a Weights at the weighing stations, a
// PrtCount at the particle-count stations; null at any other.  A Screen is
// given `labNumber` (which names its picture files) and has already looked
// whether its pictures are taken.
std::unique_ptr<SampleRecord> recordForStation(StationKind station, const QString& labNumber);

// The record as a screening record; null for any other record or none.
Screen* asScreen(SampleRecord* record);

}  // namespace records
