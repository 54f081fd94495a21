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

// Runs `answer` with the next modal widget that is not `notThis`.  Gives up
// after `timeoutMs` (the test then fails on the dialog never closing).
inline void whenShown(std::function<void(QWidget*)> answer, QWidget* notThis = nullptr,
                      int timeoutMs = 5000)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [answer, notThis, timeoutMs, clock, poll] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog != notThis && dialog->isVisible()) {
            answer(dialog);
            *poll = nullptr;  // break the self-reference
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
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

}  // namespace modal
