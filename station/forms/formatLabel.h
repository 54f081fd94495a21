#pragma once
// Styling of a control: labels, command buttons, list boxes and text boxes.
#include "station/commonModule.h"
#include <QColor>
#include <QString>

class QWidget;

namespace commonModule {

// Sets, in this order, the font name, bold, the text colour, the font size
// and, only when `caption` is not empty, the caption.  What a control does
// not have is skipped (a command button keeps its own text colour, a list
// box has no caption).
void Format_Label(QWidget* control, const QString& caption, const QString& fontName, int size,
                  bool bold, RgbColor color);

inline QColor toQColor(RgbColor c) { return QColor(c.r, c.g, c.b); }

}  // namespace commonModule
