#pragma once
// Answers the system message boxes that come up while a test runs: each box
// is recorded (title and text) and closed with the next queued button, or
// with its default button when none is queued.  Also runs a step as soon as
// a modal dialog of a given class is shown.
#include "support/modal.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

class MessageBoxes {
public:
    MessageBoxes()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShown(); });
        timer_.start();
    }
    // The button the next box is closed with.
    void queue(QMessageBox::StandardButton button) { answers_ << button; }

    QStringList texts;
    QStringList titles;

private:
    void answerShown()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last_)
            return;
        last_ = box;
        texts << box->text();
        titles << box->windowTitle();
        QAbstractButton* button = nullptr;
        if (!answers_.isEmpty())
            button = box->button(answers_.takeFirst());
        if (!button)
            button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                          : box->buttons().value(0);
        if (button)
            button->click();
    }

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_;
    QPointer<QMessageBox> last_;
};

// Runs `step` once a visible modal dialog of class T is the active modal
// widget (polled inside the dialog's own event loop).
template <typename T>
void whenModal(std::function<void(T*)> step)
{
    modal::poll(
        [step = std::move(step)] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return false;
            step(dialog);
            return true;
        },
        5000);
}

}  // namespace testsupport
