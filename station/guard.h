#pragma once
// The one place where failures that an event handler lets through end up: an
// unreachable database, a missing result row, an absent record.  The
// technician sees one alert in plain words and the program stays up with
// everything in memory as it was.
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace guard {

// A failure whose text is already written for the technician (what went
// wrong and, where there is one, the driver's text): shown as it stands,
// with no sentence of the guard's own before it.
class ExplainedFailure : public std::runtime_error {
public:
    explicit ExplainedFailure(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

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
