#pragma once
// What the non-widget code sees of the screens: alerts through the alert
// box, the status line of the header bar.
#include "station/userInterface.h"

class FormsUserInterface : public UserInterface {
public:
    void showAlert(const QString& message) override;
    QString headerStatus() const override;
    void setHeaderStatus(const QString& text) override;
    // Clicks and keys given to the screens while the program waited for the
    // database are dropped: they were given to a screen that could not
    // answer, and played back afterwards they would open, save or answer
    // what the technician has not seen yet.
    void databaseWaitOver() override;
};

namespace station {
// Installs the forms' user interface for the whole program.
void installFormsUserInterface();
// Maps the design's fonts ("Eurostile", "Arial Black", "MS Sans Serif") to
// installed ones.
void installFontSubstitutions();
}  // namespace station
