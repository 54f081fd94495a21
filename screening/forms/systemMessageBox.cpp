#include "screening/forms/systemMessageBox.h"
#include "station/forms/Form_Enter.h"
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

namespace systemMessageBox {

namespace {
// A short text makes a narrow box, and the window manager then shortens its
// title ("Confi... ation"): the box is kept wide enough for the title and
// the frame's buttons.
void wideEnoughForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = std::max(260, box.fontMetrics().horizontalAdvance(box.windowTitle()) * 3 / 2 + 100);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}  // namespace

void inform(QWidget* parent, const QString& text, const QString& objectName)
{
    QMessageBox box(QMessageBox::NoIcon, Form_Enter::applicationTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(objectName);
    wideEnoughForTitle(box);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("systemQuestion"));
    box.setDefaultButton(QMessageBox::Yes);
    wideEnoughForTitle(box);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace systemMessageBox
