/*
 * Adapts the widget screens to the program's UserInterface calls. Alerts go to the alert form, the
 * status text is read and written on the header bar's status label, and database waits are passed
 * on to databaseWait.
 */
#include "station/forms/formsUserInterface.h"
#include "station/forms/Form_Alert.h"
#include "station/forms/Form_Header.h"
#include "station/forms/databaseWait.h"
#include <QFont>
#include <QLabel>

void FormsUserInterface::showAlert(const QString& message)
{
    Form_Alert::showMessage(message);  // unloaded afterwards: the next alert starts afresh
}

QString FormsUserInterface::headerStatus() const
{
    return Form_Header::instance().lbl_Status->text();
}

void FormsUserInterface::setHeaderStatus(const QString& text)
{
    Form_Header::instance().lbl_Status->setText(text);
}

void FormsUserInterface::databaseWaitBeginning() { databaseWait::beginning(); }

void FormsUserInterface::databaseWaitOver() { databaseWait::over(); }

namespace station {

void installFormsUserInterface()
{
    // A function-local static, so the object given to ui::install lives until the program ends and
    // repeated calls install the same one.
    static FormsUserInterface forms;
    ui::install(&forms);
}

void installFontSubstitutions()
{
    // The design's fonts, where the workstation does not have them.
    QFont::insertSubstitutions(QStringLiteral("Eurostile"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Arial and Arial Narrow map to one family each; the others list a second family, tried in
    // order after the first.
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"), {QStringLiteral("Liberation Sans Narrow")});
}

}  // namespace station
