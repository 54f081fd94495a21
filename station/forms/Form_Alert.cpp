#include "station/forms/Form_Alert.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include <QKeyEvent>
#include <QPainter>

namespace {
Form_Alert* loaded = nullptr;
const QSize Picture_Size(530, 208);
}  // namespace

Form_Alert& Form_Alert::instance()
{
    if (!loaded)
        loaded = new Form_Alert();
    return *loaded;
}

void Form_Alert::unload()
{
    delete loaded;
    loaded = nullptr;
}

bool Form_Alert::isLoaded() { return loaded != nullptr; }

void Form_Alert::showMessage(const QString& message)
{
    if (loaded && loaded->isVisible()) {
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
}

int Form_Alert::exec()
{
    Form_Load();
    pictures::centre(this);
    return QDialog::exec();
}

void Form_Alert::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, pictures::render(QStringLiteral(":/images/station/alert.svg"), Picture_Size));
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
