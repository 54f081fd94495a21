#pragma once
// "ADD VISUAL TEST" at the water station: a sample in which the water
// technician saw metal or debris gets a visual test of its own.
#include <QString>

// The insertion statement for a lab id (blanks around it trimmed); empty when
// the lab id is not a whole number, which is never put into a statement.
QString Insert_Visual_Test_Statement(const QString& labId);

// Runs the insertion for the lab id, errors not shown.  True when the
// database accepted it; False when the lab id cannot be sent, the statement
// failed or listed an error, or the database could not be reached.
bool insertVisualTest(const QString& labId);
