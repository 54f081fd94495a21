#include "records/recordFactory.h"
#include "records/prtCount.h"
#include "records/weights.h"
#include "screening/screen.h"

namespace records {

std::unique_ptr<SampleRecord> recordForStation(const QString& station, const QString& labNumber)
{
    if (station == QLatin1String("PC") || station == QLatin1String("PARTICLE COUNT"))
        return std::make_unique<PrtCount>();
    if (station == QLatin1String("SCREENING") || station == QLatin1String("SCREEN") ||
        station == QLatin1String("SPAT") || station == QLatin1String("VISUAL")) {
        auto screen = std::make_unique<Screen>();
        // Also for an empty position, whose lab number is empty: the
        // picture check then looks for files without a name.
        screen->Lab_Number = labNumber;
        screen->Picture_Taken = screen->Are_Pictures_Taken();
        return screen;
    }
    if (station == QLatin1String("SCALE") || station == QLatin1String("WEIGH"))
        return std::make_unique<Weights>();
    return nullptr;
}

Screen* asScreen(SampleRecord* record)
{
    return dynamic_cast<Screen*>(record);
}

}  // namespace records
