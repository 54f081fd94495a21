/*
 * Chooses a per-sample record by station kind: it builds the particle-count and weighing records
 * itself, and for the screening stations it calls the maker registered through
 * setScreeningRecordMaker.
 */
#include "records/recordFactory.h"
#include "records/prtCount.h"
#include "records/weights.h"
#include <stdexcept>

namespace records {

namespace {
RecordMaker& screeningMaker()
{
    static RecordMaker maker;
    return maker;
}
}  // namespace

void setScreeningRecordMaker(RecordMaker maker)
{
    screeningMaker() = std::move(maker);
}

std::unique_ptr<SampleRecord> recordForStation(StationKind station, const QString& labNumber)
{
    if (isParticleCount(station))
        return std::make_unique<PrtCount>();
    if (isScreening(station)) {
        // An empty std::function tests false, and calling one throws std::bad_function_call, so
        // this check turns that case into a clearer error.
        if (!screeningMaker())
            throw std::logic_error("no record is registered for the screening stations");
        return screeningMaker()(labNumber);
    }
    if (isWeighing(station))
        return std::make_unique<Weights>();
    return nullptr;
}

}  // namespace records
