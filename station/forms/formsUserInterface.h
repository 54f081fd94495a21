#pragma once
// What the non-widget code sees of the screens: alerts through the alert
// box, the status line of the header bar.
#include "station/userInterface.h"

class FormsUserInterface : public UserInterface {
public:
    void showAlert(const QString& message) override;
    QString headerStatus() const override;
    void setHeaderStatus(const QString& text) override;
    // What the screens changed is on the screen before a wait for the
    // database; what was clicked or typed during it is dropped.
    void databaseWaitBeginning() override;
    void databaseWaitOver() override;
};

namespace station {
// Installs the forms' user interface for the whole program.
void installFormsUserInterface();
// Maps the design's fonts ("Eurostile", "Arial Black", "MS Sans Serif") to
// installed ones.
void installFontSubstitutions();
}  // namespace station
