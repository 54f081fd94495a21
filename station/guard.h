#pragma once
// The one place where failures that an event handler lets through end up: an
// unreachable database, a missing result row, an absent record.  The
// technician sees one alert in plain words and the program stays up with
// everything in memory as it was.
#include <QString>
#include <exception>
#include <functional>

namespace guard {

// The text the technician sees for a failure.
QString describe(std::exception_ptr failure);
// Shows one alert for the failure.
void report(std::exception_ptr failure);
// Runs `handler`; a failure it lets through is reported.  Returns false then.
bool run(const std::function<void()>& handler);
// How many times an unreachable database has been reported so far, so that
// one action that meets it twice tells the technician once.
int unreachableReports();

}  // namespace guard
