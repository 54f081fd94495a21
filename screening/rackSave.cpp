#include "screening/rackSave.h"
#include "db/dbConnection.h"
#include "racks/rack.h"
#include "screening/screen.h"
#include "station/employee.h"

RackSaveOutcome saveRackResults(Rack& rack, const Employee& employee,
                                const std::function<void(qint16 place)>& positionDone)
{
    RackSaveOutcome outcome;
    const int n = rack.Pos.Count();
    for (int i = 1; i <= n; ++i) {
        RackPositions& position = rack.Pos(i);
        Screen* rec = position.screen();
        bool saved = false;
        // Once the database cannot be reached, the rest are not tried: each
        // would wait for its own connection to fail.
        if (rec && !outcome.unreachable) {
            try {
                saved = rec->Save_Screen(employee.Emp_Num, employee.Station);
            } catch (const db::ConnectionError&) {
                outcome.unreachable = true;
            } catch (const std::exception&) {
                saved = false;
            }
        }
        if (saved) {
            position.Status = rec->Status;
            position.Priority = rec->Priority;
        } else if (position.Lab_Id != QLatin1String("0")) {
            ++outcome.failures;
            if (rec)
                outcome.listedErrors += rec->Save_Errors;
            const QString labNumber = position.Sample_Desc.trimmed();
            outcome.failedLabNumbers << (labNumber.isEmpty() ? position.Lab_Id.trimmed() : labNumber);
        }
        if (positionDone)
            positionDone(qint16(i - 1));
    }
    return outcome;
}

bool allPositionsFinished(const Rack& rack)
{
    for (const auto& position : rack.Pos) {
        const SampleRecord* rec = position->Rec.get();
        const bool finished = rec && (rec->isEmpty || rec->Status == QLatin1String("DONE") ||
                                      rec->Status == QLatin1String("PENDING"));
        if (!finished)
            return false;
    }
    return true;
}

bool rackHoldsUnsavedRatings(const Rack& rack)
{
    for (const auto& position : rack.Pos) {
        const Screen* rec = position->screen();
        if (rec && rec->Edited && position->Lab_Id != QLatin1String("0"))
            return true;
    }
    return false;
}
