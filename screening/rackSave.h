#pragma once
// Saving the results of the rack at the screening stations, and the questions
// the rack screen asks about them: is every position finished, does any
// record still hold ratings that were not saved.  No screen is needed: the
// rack screen redraws each position through the callback.
#include <QStringList>
#include <QtGlobal>
#include <functional>

class Rack;
class Employee;

struct RackSaveOutcome {
    // Occupied positions whose save failed, and their lab numbers (the lab
    // id when a position shows none), in position order.
    int failures = 0;
    QStringList failedLabNumbers;
    // The database could not be reached; the positions from there on were
    // not tried and are counted as failed.
    bool unreachable = false;
    // The errors the database listed after the saves, to be shown with the
    // lab numbers not saved.
    QString listedErrors;
};

// Saves every position of the rack, in position order, with the technician's
// number and station.  A position whose save went through takes the status
// and priority the database answered; every position, saved or not, is then
// handed to `positionDone` (its 0-based place) so that it can be redrawn.
// Empty positions send nothing and are never counted.  A record whose save
// failed keeps its ratings, still edited.
RackSaveOutcome saveRackResults(Rack& rack, const Employee& employee,
                                const std::function<void(qint16 place)>& positionDone = {});

// Every position is finished: empty, or its record's status is "DONE" or
// "PENDING".  A rack without positions is finished.
bool allPositionsFinished(const Rack& rack);

// Some record of the rack holds ratings changed since its last save.
bool rackHoldsUnsavedRatings(const Rack& rack);
