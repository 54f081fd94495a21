/*
 * Brackets a blocking database wait. beginning() flushes pending paints while clicks and keys stay
 * queued. over() later drains the queue through a temporary application-wide filter that discards
 * every input event, so nothing typed during the wait reaches a screen.
 */
#include "station/forms/databaseWait.h"
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace databaseWait {

namespace {

// Swallows the technician's input for as long as it is installed.
class InputDropped : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            // Returning true consumes the event; every other type, such as paint or resize, passes
            // on.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

void beginning()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void over()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    // The filter lives on the stack and is removed before it goes out of scope.
    InputDropped dropped;
    application->installEventFilter(&dropped);
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    application->removeEventFilter(&dropped);
}

}  // namespace databaseWait
