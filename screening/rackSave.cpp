/*
 * Saves each screen record of a rack through Screen::Save_Screen and gathers the failures into a
 * RackSaveOutcome, which unsavedResultsMessage turns into one alert text. A Lab_Id of "0" marks an
 * empty position throughout: it is never counted as failed or as holding unsaved ratings. Once one
 * save finds the database unreachable or not answering, the later positions are skipped, but each
 * occupied one is still counted and every one is still handed to the callback.
 */
#include "screening/rackSave.h"
#include "db/dbConnection.h"
#include "racks/rack.h"
#include "screening/screen.h"
#include "station/employee.h"

bool positionHoldsUnsavedRatings(const RackPositions& position)
{
    const Screen* rec = position.screen();
    // A record that is not a Screen, or no record at all, holds no unsaved ratings.
    return rec && rec->Edited && position.Lab_Id != QLatin1String("0");
}

RackSaveOutcome saveRackResults(Rack& rack, const Employee& employee,
                                const std::function<void(qint16 place)>& positionDone)
{
    RackSaveOutcome outcome;
    const int n = rack.Pos.Count();
    for (int i = 1; i <= n; ++i) {
        RackPositions& position = rack.Pos(i);
        Screen* rec = position.screen();
        bool saved = false;
        // Only what this save's own statements were told is reported: a
        // record keeps the errors of an earlier save until it is sent again.
        bool tried = false;
        if (rec && !outcome.unreachable && !outcome.unanswered) {
            tried = true;
            try {
                saved = rec->Save_Screen(employee.Emp_Num, employee.Station);
                // Save_Screen sets Save_Unanswered when the database gave up on timeouts; a plain
                // failure lets the loop go on.
                outcome.unanswered = !saved && rec->Save_Unanswered;
            } catch (const db::ConnectionError& e) {
                outcome.unreachable = true;
                outcome.unreachableMessage = e.message;
            } catch (const std::exception&) {
                // Any other exception counts as one failed position, and the loop goes on.
                saved = false;
            }
        }
        if (saved) {
            position.Status = rec->Status;
            position.Priority = rec->Priority;
        } else if (position.Lab_Id != QLatin1String("0")) {
            ++outcome.failures;
            // An untried record's Save_Errors come from an earlier save and stay out of the
            // message.
            if (tried)
                outcome.listedErrors += rec->Save_Errors;
            if (positionHoldsUnsavedRatings(position)) {
                const QString labNumber = position.Sample_Desc.trimmed();
                // Example: a blank Sample_Desc with a Lab_Id of " 4711 " lists "4711".
                outcome.failedLabNumbers << (labNumber.isEmpty() ? position.Lab_Id.trimmed() : labNumber);
            }
        }
        // Position i is reported as place i - 1, so position 1 is place 0.
        if (positionDone)
            positionDone(qint16(i - 1));
    }
    return outcome;
}

QString unsavedResultsMessage(const RackSaveOutcome& outcome)
{
    if (outcome.failures == 0)
        return QString();
    QStringList parts;
    // At most one of the two is set, since the loop stops at the first; unanswered is checked
    // first.
    if (outcome.unanswered) {
        parts << QStringLiteral("The laboratory database did not answer, so the save was stopped.");
    } else if (outcome.unreachable) {
        parts << QStringLiteral("The laboratory database cannot be reached, so the save was stopped.");
        if (!outcome.unreachableMessage.isEmpty())
            parts << outcome.unreachableMessage;
    }
    // Example: three failures, one of them lab number 123 with new ratings, give only that
    // sample's line; three failures with none listed and no stop give "3 samples without new
    // ratings could not be saved."
    if (!outcome.failedLabNumbers.isEmpty()) {
        parts << QStringLiteral("The results of these samples were not saved: %1")
                     .arg(outcome.failedLabNumbers.join(QStringLiteral(", ")));
    } else if (parts.isEmpty()) {
        // Only samples without new ratings failed: nothing of the
        // technician's is lost, but the save did not go through.
        parts << (outcome.failures == 1
                      ? QStringLiteral("1 sample without new ratings could not be saved.")
                      : QStringLiteral("%1 samples without new ratings could not be saved.").arg(outcome.failures));
    }
    // The database's own words come first, as they always have.
    return outcome.listedErrors + parts.join(QStringLiteral("\r\n\r\n"));
}

bool allPositionsFinished(const Rack& rack)
{
    for (const auto& position : rack.Pos) {
        const SampleRecord* rec = position->Rec.get();
        // A position without a record counts as not finished, so the whole rack is not finished.
        const bool finished = rec && (rec->isEmpty || rec->Status == QLatin1String("DONE") ||
                                      rec->Status == QLatin1String("PENDING"));
        if (!finished)
            return false;
    }
    return true;
}

bool rackHoldsUnsavedRatings(const Rack& rack)
{
    for (const auto& position : rack.Pos)
        if (positionHoldsUnsavedRatings(*position))
            return true;
    return false;
}
