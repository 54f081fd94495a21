#include "records/recordFactory.h"
#include "records/prtCount.h"
#include "records/weights.h"
#include "screening/screen.h"

namespace records {

std::unique_ptr<SampleRecord> recordForStation(StationKind station, const QString& labNumber)
{
    if (isParticleCount(station))
        return std::make_unique<PrtCount>();
    if (isScreening(station)) {
        auto screen = std::make_unique<Screen>();
        // Also for an empty position, whose lab number is empty: the
        // picture check then looks for files without a name.
        screen->Lab_Number = labNumber;
        screen->Picture_Taken = screen->Are_Pictures_Taken();
        return screen;
    }
    if (isWeighing(station))
        return std::make_unique<Weights>();
    return nullptr;
}

Screen* asScreen(SampleRecord* record)
{
    return dynamic_cast<Screen*>(record);
}

}  // namespace records
