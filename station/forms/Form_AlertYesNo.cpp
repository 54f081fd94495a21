/*
 * Asks a yes/no question in a frameless modal dialog painted from one picture, with transparent
 * click areas over the drawn Yes, No and closing mark. A click, Alt+Y/N/O and a window-system
 * close through reject all go through answer, which stores the code in intInput before ending the
 * dialog with it. exec runs Form_Load first, so Message, Align and iFontSize must be set before a
 * showing. showModal borrows an owner for one showing and lets it go afterwards.
 */
#include "station/forms/Form_AlertYesNo.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QKeyEvent>
#include <QPainter>

namespace {
const QSize Picture_Size(530, 208);
}

Form_AlertYesNo& Form_AlertYesNo::instance()
{
    // The loader is a function-local static, so it comes into being on the first call to instance.
    static LoadedForm<Form_AlertYesNo> loaded;
    return loaded.instance([] { return new Form_AlertYesNo(); });
}

Form_AlertYesNo::Form_AlertYesNo() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_AlertYesNo"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed and nothing here grows it, so a question longer than the label's area is
    // clipped by the label.
    setFixedSize(twips::toPixelsX(7950), twips::toPixelsY(3120));

    lbl_Message = new QLabel(this);
    lbl_Message->setObjectName(QStringLiteral("lbl_Message"));
    lbl_Message->setGeometry(twips::rect(930, 210, 6105, 1725));
    lbl_Message->setAttribute(Qt::WA_TranslucentBackground);
    lbl_Message->setTextFormat(Qt::PlainText);
    lbl_Message->setWordWrap(true);

    // Builds one transparent hot area over a drawn button; the code is captured by value, so each
    // area hands its own code to answer.
    auto area = [this](const char* name, QRect place, qint16 code) {
        auto* label = new ClickLabel(this, QString::fromLatin1(name));
        label->setTransparent(true);
        label->setGeometry(place);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, [this, code] { answer(code); });
        return label;
    };
    lbl_Yes = area("lbl_Yes", twips::rect(1800, 2085, 2205, 870), Answer_Yes);
    lbl_No = area("lbl_No", twips::rect(4155, 2085, 2205, 870), Answer_No);
    // The closing mark at the top right answers Cancel, the same as Alt+O and a window-system
    // close.
    lbl_Exit = area("lbl_Exit", twips::rect(7080, 120, 735, 615), Answer_Cancel);
}

void Form_AlertYesNo::Form_Load()
{
    // Zero is written back as 14, so after the first showing iFontSize reads 14 unless changed.
    if (iFontSize == 0)
        iFontSize = 14;
    // Any Align other than 1 or 2, negative or out of range included, leaves the text
    // left-aligned.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (Align == 1)
        horizontal = Qt::AlignRight;
    else if (Align == 2)
        horizontal = Qt::AlignHCenter;
    lbl_Message->setAlignment(horizontal | Qt::AlignTop);
    commonModule::Format_Label(lbl_Message, QString(), QStringLiteral("Arial"), iFontSize, true,
                               commonModule::Color_White);
    QString text = Message;
    // CR-LF pairs become single line feeds, on which the word-wrapping label breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lbl_Message->setText(text);
}

int Form_AlertYesNo::exec()
{
    Form_Load();
    pictures::centre(this);
    // The dialog's own result is dropped; the answer code comes from intInput, which answer wrote.
    QDialog::exec();
    return intInput;
}

int Form_AlertYesNo::showModal(QWidget* owner)
{
    // Passing the current flags to setParent keeps the dialog a frameless top-level window instead
    // of turning it into a child widget.
    if (parentWidget() != owner)
        setParent(owner, windowFlags());
    const int answerCode = exec();
    // The box outlives its owner's showings; it keeps no owner in between.
    setParent(nullptr, windowFlags());
    return answerCode;
}

void Form_AlertYesNo::answer(qint16 code)
{
    // intInput is written before done, so exec, which reads it after QDialog::exec returns, sees
    // this showing's answer.
    intInput = code;
    done(code);
}

// Going through answer makes intInput read Cancel, and not the answer left from an earlier
// showing.
void Form_AlertYesNo::reject()
{
    // The answer of an earlier showing must not stand for this one: a box
    // closed without Yes or No is a cancel, which keeps the technician where
    // they were.
    answer(Answer_Cancel);
}

void Form_AlertYesNo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The picture is rendered on each paint at its design pixel size; the black fill shows
    // wherever the dialog is larger.
    painter.drawPixmap(0, 0, pictures::render(QStringLiteral(":/images/station/yesno.svg"), Picture_Size));
}

void Form_AlertYesNo::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Only Alt alone counts: with Shift or Ctrl also held, the masked modifiers no longer equal
    // Alt and the key is ignored.
    if (held == Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_Y: answer(Answer_Yes); return;
        case Qt::Key_N: answer(Answer_No); return;
        case Qt::Key_O: answer(Answer_Cancel); return;
        // Any other Alt combination falls through and is swallowed like a plain key.
        default: break;
        }
    }
    // No other key answers, Escape and Enter included.
    event->accept();
}
