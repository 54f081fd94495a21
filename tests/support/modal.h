#pragma once
// Answers modal dialogs in offscreen widget tests: queue the answer before the
// code under test opens the dialog; it runs as soon as the dialog is the
// active modal widget, inside the dialog's own event loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace modal {

// Calls `attempt` every few milliseconds, with events running, until it
// returns true or `timeoutMs` have passed.  The poll is a timer owned by the
// application, so one still waiting when the test ends goes with the
// application instead of being left behind.  The timer stands still while
// `attempt` runs: an answer that opens a dialog of its own (a nested event
// loop) is never entered a second time.
inline void poll(std::function<bool()> attempt, int timeoutMs)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, timeoutMs, attempt = std::move(attempt)] {
        if (attempt() || clock.elapsed() > timeoutMs) {
            timer->deleteLater();
            return;
        }
        timer->start(5);
    });
    timer->start(0);
}

// Runs `answer` with the next modal widget that is not `notThis`.  Gives up
// after `timeoutMs` (the test then fails on the dialog never closing).
inline void whenShown(std::function<void(QWidget*)> answer, QWidget* notThis = nullptr,
                      int timeoutMs = 5000)
{
    poll(
        [answer = std::move(answer), notThis] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == notThis || !dialog->isVisible())
                return false;
            answer(dialog);
            return true;
        },
        timeoutMs);
}

// Clicks the centre of the child widget named `name`.
inline bool click(QWidget* dialog, const char* name)
{
    QWidget* area = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (!area)
        return false;
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, area->rect().center());
    return true;
}

// Queues a click on the named area of the next modal dialog.
inline void answerWithClick(const char* name, QWidget* notThis = nullptr)
{
    whenShown([name](QWidget* dialog) { click(dialog, name); }, notThis);
}

// Waits, with events running, until `ready` holds or `ms` have passed.
inline bool waitFor(const std::function<bool()>& ready, int ms = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace modal
