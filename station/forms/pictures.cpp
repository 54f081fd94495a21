/*
 * Renders SVG resources into pixmaps at a given pixel size, and centres windows. Each painting
 * function keeps its own cache for the life of the program, so a picture is rendered once per
 * size. A resource that cannot be loaded gives a transparent pixmap, which is cached as well.
 */
#include "station/forms/pictures.h"
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QWidget>

namespace pictures {

QPixmap render(const QString& resource, QSize size)
{
    static QHash<QString, QPixmap> cache;
    // The key joins the resource, width and height ("res@40x30"), so one picture asked for at two
    // sizes is kept twice.
    const QString key = resource + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    cache.insert(key, pixmap);
    return pixmap;
}

void paintRepeatingRows(QPainter& painter, const QString& resource, QSize size, int period)
{
    static QHash<QString, QPixmap> cache;
    const QString key = resource + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('/') + QString::number(period);
    auto found = cache.find(key);
    if (found == cache.end()) {
        // The whole picture is rendered onto a strip one period high: what
        // falls below the strip is clipped away.
        QPixmap strip(size.width(), std::min(period, size.height()));
        strip.fill(Qt::transparent);
        QSvgRenderer renderer(resource);
        if (renderer.isValid()) {
            QPainter stripPainter(&strip);
            renderer.render(&stripPainter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        found = cache.insert(key, strip);
    }
    // The strip is tiled over the whole size: with period 5 and height 12 it is drawn at rows 0, 5
    // and 10, and the last copy is cut to 2 rows.
    painter.drawTiledPixmap(QRect(QPoint(0, 0), size), *found);
}

void centre(QWidget* window, const QWidget* owner)
{
    QRect area;
    if (owner && owner->isVisible())
        area = owner->window()->geometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    // With no shown owner and no primary screen, the window stays where it is.
    if (area.isEmpty())
        return;
    const QSize size = window->size();
    // An area of 1920 x 1080 at (0, 0) and a window of 400 x 300 put the window's corner at (760,
    // 390).
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

}  // namespace pictures
