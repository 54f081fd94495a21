#include "station/forms/Form_Alert.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
LoadedForm<Form_Alert> loaded;
const QSize Picture_Size(530, 208);

// The message's area on the design, in twips.
QRect designMessageArea() { return twips::rect(690, 360, 6555, 1365); }

// A grown box stretches bands of the picture that hold only the box's fill
// and its frame's straight edges: the columns either side of the OK button
// and the row between the message and the button.  Corners, frame and
// button keep their drawn shape.  Each band is [from, to) in picture pixels.
struct Band {
    int from, to;
};
constexpr Band Left_Band{24, 180};
constexpr Band Right_Band{350, 506};
constexpr Band Row_Band{118, 124};

// Cuts [0, length) at the band's edges; each piece gets its added length.
struct Piece {
    int from, to, added;
};
QList<Piece> pieces(int length, const QList<std::pair<Band, int>>& stretched)
{
    QList<Piece> list;
    int at = 0;
    for (const auto& [band, added] : stretched) {
        list.append({at, band.from, 0});
        list.append({band.from, band.to, added});
        at = band.to;
    }
    list.append({at, length, 0});
    return list;
}
}  // namespace

Form_Alert& Form_Alert::instance()
{
    return loaded.instance([] { return new Form_Alert(); });
}

void Form_Alert::unload() { loaded.unload(); }

bool Form_Alert::isLoaded() { return loaded.isLoaded(); }

void Form_Alert::showMessage(const QString& message)
{
    if (isLoaded() && instance().isVisible()) {
        Form_Alert nested;
        nested.Message = message;
        nested.exec();
        return;
    }
    Form_Alert& alert = instance();
    alert.Message = message;
    alert.exec();
    unload();
}

Form_Alert::Form_Alert() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Alert"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(twips::toPixelsX(7965), twips::toPixelsY(3135));

    lbl_Message = new QLabel(this);
    lbl_Message->setObjectName(QStringLiteral("lbl_Message"));
    lbl_Message->setGeometry(twips::rect(690, 360, 6555, 1365));
    lbl_Message->setAttribute(Qt::WA_TranslucentBackground);
    lbl_Message->setTextFormat(Qt::PlainText);
    lbl_Message->setWordWrap(true);
    lbl_Message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    scr_Message = new QScrollArea(this);
    scr_Message->setObjectName(QStringLiteral("scr_Message"));
    scr_Message->setFrameShape(QFrame::NoFrame);
    scr_Message->setFocusPolicy(Qt::NoFocus);
    scr_Message->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scr_Message->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The box's picture shows through, as under the plain label.
    scr_Message->setAttribute(Qt::WA_TranslucentBackground);
    scr_Message->viewport()->setAutoFillBackground(false);
    scr_Message->hide();

    lbl_ok = new ClickLabel(this, QStringLiteral("lbl_ok"));
    lbl_ok->setTransparent(true);
    lbl_ok->setGeometry(twips::rect(2850, 1950, 2295, 975));
    lbl_ok->setCursor(Qt::PointingHandCursor);
    connect(lbl_ok, &ClickLabel::clicked, this, [this] { done(0); });
}

void Form_Alert::Form_Load()
{
    commonModule::Format_Label(lbl_Message, QString(), QStringLiteral("Arial"), 14, true, commonModule::Color_White);
    // The database's error report separates its lines with carriage return
    // and line feed; the label breaks on the line feed alone.
    QString text = Message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl_Message->setText(text);
    fitMessage();
}

void Form_Alert::fitMessage()
{
    const QRect design = designMessageArea();
    const QSize designBox = size();
    QSize room(designBox);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = room.expandedTo(screen->availableGeometry().size());
    // Wider only for a piece of text that cannot break (a long name) and is
    // longer than the area's width.  The label breaks lines wherever its
    // text may break, at a path's slashes and hyphens as well as at blanks;
    // its minimum width is that of its widest unbreakable piece.
    const QFontMetrics metrics(lbl_Message->font());
    const int widest = lbl_Message->minimumSizeHint().width() + 2 * metrics.averageCharWidth();
    const int addedWidth = std::clamp(widest - design.width(), 0, room.width() - designBox.width());
    const int width = design.width() + addedWidth;
    const int needed = lbl_Message->heightForWidth(width);
    const int addedHeight = std::clamp(needed - design.height(), 0, room.height() - designBox.height());
    grown_ = QSize(addedWidth, addedHeight);
    if (grown_.isNull())
        return;   // the box as drawn
    setFixedSize(designBox + grown_);
    lbl_ok->move(lbl_ok->x() + addedWidth / 2, lbl_ok->y() + addedHeight);
    const QRect area(design.topLeft(), design.size() + grown_);
    if (widest <= area.width() && needed <= area.height()) {
        lbl_Message->setGeometry(area);
        return;
    }
    // Larger than the screen: the message scrolls within the same area.
    scr_Message->setGeometry(area);
    const int scrollBar = scr_Message->verticalScrollBar()->sizeHint().width();
    const int labelWidth = std::max(area.width() - scrollBar, widest);
    lbl_Message->setFixedSize(labelWidth, lbl_Message->heightForWidth(labelWidth));
    scr_Message->setWidget(lbl_Message);
    scr_Message->widget()->setAutoFillBackground(false);
    scr_Message->show();
}

int Form_Alert::exec()
{
    Form_Load();
    pictures::centre(this);
    if (!grown_.isNull()) {
        // A box grown to the screen's available size stays clear of its panels.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            QRect placed = geometry();
            placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)));
            placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
            move(placed.topLeft());
        }
    }
    return QDialog::exec();
}

void Form_Alert::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QPixmap picture = pictures::render(QStringLiteral(":/images/station/alert.svg"), Picture_Size);
    if (grown_.isNull()) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    const int left = grown_.width() / 2;
    const QList<Piece> columns =
        pieces(Picture_Size.width(), {{Left_Band, left}, {Right_Band, grown_.width() - left}});
    const QList<Piece> rows = pieces(Picture_Size.height(), {{Row_Band, grown_.height()}});
    int y = 0;
    for (const Piece& row : rows) {
        const int h = row.to - row.from + row.added;
        int x = 0;
        for (const Piece& column : columns) {
            const int w = column.to - column.from + column.added;
            painter.drawPixmap(QRect(x, y, w, h), picture,
                               QRect(column.from, row.from, column.to - column.from, row.to - row.from));
            x += w;
        }
        y += h;
    }
}

void Form_Alert::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter does what a standard dialog would: only the
    // released Enter key and the OK area close the alert.
    event->accept();
}

void Form_Alert::keyReleaseEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (enter && held == Qt::NoModifier && !event->isAutoRepeat()) {
        done(0);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
