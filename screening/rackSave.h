#pragma once
// Saving the results of the rack at the screening stations, and the questions
// the rack screen asks about them: is every position finished, does any
// record still hold ratings that were not saved.  No screen is needed: the
// rack screen redraws each position through the callback.
#include <QStringList>
#include <QtGlobal>
#include <functional>

class Rack;
class RackPositions;
class Employee;

struct RackSaveOutcome {
    // Occupied positions whose save failed or was not tried.
    int failures = 0;
    // Of those, the ones whose record still holds ratings not saved, by lab
    // number (the lab id when a position shows none), in position order:
    // the samples the technician must hear about.
    QStringList failedLabNumbers;
    // The save stopped at a position because the database could not be
    // reached (with the driver's text), or because its statement timed out
    // on every execution (the database did not answer); the positions from
    // there on were not tried and are counted as failed.
    bool unreachable = false;
    QString unreachableMessage;
    bool unanswered = false;
    // The errors the database listed after the saves, to be shown with the
    // lab numbers not saved.
    QString listedErrors;
};

// Saves every position of the rack, in position order, with the technician's
// number and station.  A position whose save went through takes the status
// and priority the database answered; every position, saved or not, is then
// handed to `positionDone` (its 0-based place) so that it can be redrawn.
// Empty positions send nothing and are never counted.  A record whose save
// failed keeps its ratings, still edited.  The save stops at the first
// position that finds the database unreachable or not answering: each
// position after it would wait as long again for the same news.
RackSaveOutcome saveRackResults(Rack& rack, const Employee& employee,
                                const std::function<void(qint16 place)>& positionDone = {});

// The one alert after a save with failures: what the database listed, why
// the save stopped, and the samples whose ratings were not saved.  Empty when
// nothing failed.
QString unsavedResultsMessage(const RackSaveOutcome& outcome);

// Every position is finished: empty, or its record's status is "DONE" or
// "PENDING".  A rack without positions is finished.
bool allPositionsFinished(const Rack& rack);

// Some record of the rack holds ratings changed since its last save.
bool rackHoldsUnsavedRatings(const Rack& rack);
// The position's record holds ratings changed since its last save.
bool positionHoldsUnsavedRatings(const RackPositions& position);
