#pragma once
// The per-sample record a rack position holds, chosen by the logged-in
// station.  This is the one place that knows every record class; the rack
// sees only the common SampleRecord.
#include "records/sampleRecord.h"
#include <QString>
#include <memory>

class Screen;

namespace records {

// A Screen at the screening stations ("SCREENING", "SCREEN", "SPAT",
// "VISUAL"), a Weights at "SCALE" and "WEIGH", a PrtCount at "PC" and
// "PARTICLE COUNT"; null at any other station.  The codes are compared
// exactly: case matters.  A Screen is given `labNumber` (which names its
// picture files) and has already looked whether its pictures are taken.
std::unique_ptr<SampleRecord> recordForStation(const QString& station, const QString& labNumber);

// The record as a screening record; null for any other record or none.
Screen* asScreen(SampleRecord* record);

}  // namespace records
