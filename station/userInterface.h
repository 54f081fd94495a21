#pragma once
// What the non-widget code needs of the screens: the alert box and the
// header's status line.  The forms install theirs at start; tests install one
// that records what would have been shown.
#include <QString>
#include <QStringList>

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Shows the message modally and returns when the technician closed it.
    virtual void showAlert(const QString& message) = 0;
    virtual QString headerStatus() const = 0;
    virtual void setHeaderStatus(const QString& text) = 0;
    // The program is about to wait for the database, and has stopped
    // waiting.
    virtual void databaseWaitBeginning() {}
    virtual void databaseWaitOver() {}
};

namespace ui {
// The installed interface; a silent recorder until the forms install theirs.
UserInterface& current();
// Installs `ui` (not owned); nullptr puts the silent recorder back.
void install(UserInterface* ui);
}  // namespace ui

// Keeps alerts and the status line in memory.  The default until the forms
// start, and what tests install to see what the technician would see.
class RecordingUserInterface : public UserInterface {
public:
    void showAlert(const QString& message) override { alerts << message; }
    QString headerStatus() const override { return status; }
    void setHeaderStatus(const QString& text) override { status = text; statusHistory << text; }

    QStringList alerts;
    QString status;
    QStringList statusHistory;
};
