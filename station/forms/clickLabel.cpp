/*
 * Turns a label into a click target: a left press is remembered, and only the matching left
 * release inside the label emits clicked().
 */
#include "station/forms/clickLabel.h"
#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void ClickLabel::setTransparent(bool transparent)
{
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    setAutoFillBackground(!transparent);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the label before releasing, for example to (-3, 10), cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
