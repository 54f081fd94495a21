#pragma once
// The system's own message boxes, which the camera dialogs use instead of
// the painted alert box: a Qt message box under the program's title as the
// station chooser shows it.
#include <QString>

class QWidget;

namespace systemMessageBox {
// A message with an OK button under the program's title; `objectName`
// names the box for tests.
void inform(QWidget* parent, const QString& text, const QString& objectName = QStringLiteral("systemMessage"));
// Yes and No under `title`; true for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title);
}  // namespace systemMessageBox
