/*
 * Wraps event delivery in a catch-all: an escaping exception goes to guard::report and the event
 * counts as unhandled.
 */
#include "station/forms/guardedApplication.h"
#include "station/guard.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        guard::report(std::current_exception());
        return false;
    }
}
