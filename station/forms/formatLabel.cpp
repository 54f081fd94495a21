/*
 * Applies one font, colour and caption style to any control, using qobject_cast to choose which of
 * these the control can take.
 */
#include "station/forms/formatLabel.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QWidget>

namespace commonModule {

void Format_Label(QWidget* control, const QString& caption, const QString& fontName, int size,
                  bool bold, RgbColor color)
{
    if (!control)
        return;
    QFont font = control->font();
    font.setFamily(fontName);
    font.setBold(bold);
    control->setFont(font);

    // A command button has no text colour of its own.
    if (!qobject_cast<QAbstractButton*>(control)) {
        // Both WindowText and Text are set, so labels and editable boxes alike take the colour.
        QPalette palette = control->palette();
        const QColor c = toQColor(color);
        palette.setColor(QPalette::WindowText, c);
        palette.setColor(QPalette::Text, c);
        control->setPalette(palette);
    }

    // A size of zero or less keeps the control's current point size. The font is read again so
    // that the family and bold set above stay.
    if (size > 0) {
        font = control->font();
        font.setPointSize(size);
        control->setFont(font);
    }

    if (!caption.isEmpty()) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(caption);
        else if (auto* box = qobject_cast<QLineEdit*>(control))
            box->setText(caption);
        // A list box has no caption.
    }
}

}  // namespace commonModule
