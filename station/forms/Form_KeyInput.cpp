/*
 * Presents an on-screen keyboard as a frameless modal dialog: a keyboard picture with a line edit,
 * a description label, a caps indicator and a transparent click label over each drawn key. Each
 * key's tag from the Keys table decides what a click does. A plain tag inserts its character in
 * the case the caps label's Tag selects, and a CMD tag deletes, adds a space, toggles caps,
 * accepts or cancels. Accepting, by the Enter key or by releasing Enter in the line edit, stores
 * the text in UserInput and sets isEntered, and cancelling clears both. The constructor runs
 * Form_Load itself, and showModal attaches an owner over which exec centres the dialog.
 */
#include "station/forms/Form_KeyInput.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
LoadedForm<Form_KeyInput> loaded;

// One key's design: the tag is what a click acts on; left, top and width are in twips.
struct KeyDesign {
    const char* tag;
    int left, top, width;
};
constexpr int H = 855;  // every key's height, twips
// A key's place in this table is its index into lbl_Key and the index lbl_Key_Click receives;
// Key_Count bounds both the table and the loops over it.
const KeyDesign Keys[Form_KeyInput::Key_Count] = {
    {"`", 480, 2920, 855}, {"1", 1560, 2920, 855}, {"2", 2580, 2920, 855}, {"3", 3630, 2920, 855},
    {"4", 4710, 2920, 855}, {"5", 5760, 2920, 855}, {"6", 6810, 2920, 855}, {"7", 7860, 2920, 855},
    {"8", 8940, 2920, 855}, {"9", 10020, 2920, 855}, {"0", 11070, 2920, 855}, {"+", 12150, 2920, 855},
    {"Q", 480, 3990, 1365}, {"W", 2070, 3990, 855}, {"E", 3150, 3990, 855}, {"R", 4200, 3990, 855},
    {"T", 5250, 3990, 855}, {"Y", 6300, 3990, 855}, {"U", 7350, 3990, 855}, {"I", 8430, 3990, 855},
    {"O", 9480, 3990, 855}, {"P", 10530, 3990, 855}, {"CMD_DELETE", 11610, 3990, 1365},
    {"-", 480, 5040, 855}, {"A", 1560, 5040, 855}, {"S", 2610, 5040, 855}, {"D", 3690, 5040, 855},
    {"F", 4710, 5040, 855}, {"G", 5790, 5040, 855}, {"H", 6840, 5040, 855}, {"J", 7890, 5040, 855},
    {"K", 8940, 5040, 855}, {"L", 10020, 5040, 855}, {":", 11070, 5040, 855}, {"'", 12150, 5040, 855},
    {"Z", 480, 6090, 1365}, {"X", 2100, 6090, 855}, {"C", 3150, 6090, 855}, {"V", 4200, 6090, 855},
    {"B", 5250, 6090, 855}, {"N", 6330, 6090, 855}, {"M", 7350, 6090, 855}, {",", 8430, 6090, 855},
    {".", 9510, 6090, 855}, {"?", 10560, 6090, 855}, {"CMD_CAPS", 11640, 6090, 1335},
    {"CMD_CANCEL", 480, 7150, 1935}, {"CMD_ALT", 2610, 7150, 855}, {"CMD_SPACE", 3645, 7150, 4035},
    {"(", 7890, 7150, 855}, {")", 8970, 7150, 855}, {"@", 10040, 7150, 855},
    {"CMD_ENTER", 11080, 7150, 1935},
};
}  // namespace

Form_KeyInput& Form_KeyInput::instance()
{
    return loaded.instance([] { return new Form_KeyInput(); });
}

void Form_KeyInput::unload() { loaded.unload(); }

Form_KeyInput::Form_KeyInput() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_KeyInput"));
    setModal(true);

    img_KeyPad = new QLabel(this);
    img_KeyPad->setObjectName(QStringLiteral("img_KeyPad"));
    // This rectangle also sets the dialog's size in Form_Load, and the picture is rendered at its
    // pixel size.
    const QRect pad = twips::rect(0, 0, 13500, 8475);
    img_KeyPad->setGeometry(pad);
    img_KeyPad->setPixmap(pictures::render(QStringLiteral(":/images/station/keyboard.svg"), pad.size()));

    txt_Input = new QLineEdit(this);
    txt_Input->setObjectName(QStringLiteral("txt_Input"));
    txt_Input->setGeometry(twips::rect(960, 1680, 11655, 615));
    txt_Input->setFrame(false);
    // The dialog filters the line edit's events so that eventFilter can take the Enter release
    // there.
    txt_Input->installEventFilter(this);

    lbl_desc = new QLabel(this);
    lbl_desc->setObjectName(QStringLiteral("lbl_desc"));
    lbl_desc->setGeometry(twips::rect(210, 420, 4665, 735));

    lbl_CAPS = new QLabel(this);
    lbl_CAPS->setObjectName(QStringLiteral("lbl_CAPS"));
    lbl_CAPS->setGeometry(twips::rect(10800, 480, 1815, 375));
    lbl_CAPS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_CAPS->setText(QStringLiteral("CAPS off"));
    // The caps state lives in this Tag property, "ON" or "OFF"; lbl_Key_Click reads the Tag, never
    // the caption.
    lbl_CAPS->setProperty("Tag", QStringLiteral("OFF"));

    for (int i = 0; i < Key_Count; ++i) {
        auto* key = new ClickLabel(this, QStringLiteral("lbl_Key_%1").arg(i));
        key->setProperty("Tag", QString::fromLatin1(Keys[i].tag));
        key->setProperty("Index", i);
        key->setGeometry(twips::rect(Keys[i].left, Keys[i].top, Keys[i].width, H));
        key->setCursor(Qt::PointingHandCursor);
        connect(key, &ClickLabel::clicked, this, [this, i] { lbl_Key_Click(i); });
        lbl_Key[i] = key;
    }
    // Form_Load runs only here, so isEntered is reset once per load; later showings start with
    // whatever the previous accept or cancel left.
    Form_Load();
}

void Form_KeyInput::Form_Load()
{
    // The key labels go transparent so the drawn keys show through them.
    for (ClickLabel* key : lbl_Key)
        key->setTransparent(true);
    lbl_desc->setAttribute(Qt::WA_TranslucentBackground);
    isEntered = false;

    // The dialog takes the pad's size, so this must come after img_KeyPad's geometry is set.
    setFixedSize(img_KeyPad->size());

    QFont inputFont(QStringLiteral("Arial"), 30);
    inputFont.setBold(true);
    txt_Input->setFont(inputFont);
    // setPasswordChar rebuilds this same style with a password character added, so a colour
    // changed here must also change there.
    txt_Input->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(74, 74, 74); color: rgb(0, 255, 0); border: none; }"));
    commonModule::Format_Label(lbl_desc, QString(), QStringLiteral("Arial Narrow"), 26, true, RgbColor{255, 255, 255});
    commonModule::Format_Label(lbl_CAPS, QString(), QStringLiteral("Arial"), 18, true, RgbColor{0, 255, 0});
}

void Form_KeyInput::setPasswordChar(QChar character)
{
    // The character is written as its Unicode code number, the form the
    // lineedit-password-character property takes.
    txt_Input->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(74, 74, 74); color: rgb(0, 255, 0); border: none; "
                       "lineedit-password-character: %1; }")
            .arg(character.unicode()));
    txt_Input->setEchoMode(QLineEdit::Password);
    // The style sheet's character takes effect when the box is polished.
    txt_Input->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    // The StyleChange event makes the line edit re-read its style, so the new password character
    // shows without waiting for another polish.
    QCoreApplication::sendEvent(txt_Input, &styleChange);
}

int Form_KeyInput::exec()
{
    // The dialog is centred over the parent that showModal set, and the focus goes to the line
    // edit so that physical typing lands there.
    pictures::centre(this, parentWidget());
    txt_Input->setFocus();
    return QDialog::exec();
}

int Form_KeyInput::showModal(QWidget* owner)
{
    // The owner is kept after the showing; passing the current flags to setParent keeps the dialog
    // a frameless window.
    if (parentWidget() != owner)
        setParent(owner, windowFlags());
    return exec();
}

void Form_KeyInput::lbl_Key_Click(int index)
{
    // Indexes outside the table are ignored.
    if (index < 0 || index >= Key_Count)
        return;
    const QString tag = lbl_Key[index]->property("Tag").toString();
    // Any tag containing "CMD" is a command, and every other tag is a character. Worked: "Q"
    // inserts "q" while the caps Tag is "OFF", while "`" has no case and is inserted unchanged
    // either way.
    if (!tag.contains(QLatin1String("CMD"))) {
        txt_Input->setFocus();
        const QString character = tag.trimmed();
        const bool caps = lbl_CAPS->property("Tag").toString() == QLatin1String("ON");
        txt_Input->insert(caps ? character.toUpper() : character.toLower());
        return;
    }
    if (tag == QLatin1String("CMD_ENTER")) {
        accept_();
    } else if (tag == QLatin1String("CMD_CANCEL")) {
        cancel_();
    } else if (tag == QLatin1String("CMD_DELETE")) {
        // del removes the character after the cursor, or the selected text.
        txt_Input->del();
    } else if (tag == QLatin1String("CMD_SPACE")) {
        // "CMD_SPACE" contains "CMD", so the space has to come from this branch and not from the
        // character path.
        txt_Input->insert(QStringLiteral(" "));
    } else if (tag == QLatin1String("CMD_CAPS")) {
        if (lbl_CAPS->property("Tag").toString() == QLatin1String("OFF")) {
            lbl_CAPS->setText(QStringLiteral("CAPS On"));
            lbl_CAPS->setProperty("Tag", QStringLiteral("ON"));
        } else {
            lbl_CAPS->setText(QStringLiteral("CAPS Off"));
            lbl_CAPS->setProperty("Tag", QStringLiteral("OFF"));
        }
    }
    // "CMD_ALT" does nothing.
}

void Form_KeyInput::accept_()
{
    // isEntered and UserInput are set before done, so they are ready when QDialog::exec returns.
    isEntered = true;
    UserInput = txt_Input->text();
    done(QDialog::Accepted);
}

void Form_KeyInput::cancel_()
{
    isEntered = false;
    // A cancel leaves UserInput empty and isEntered false, which tells it apart from an accepted
    // empty entry.
    UserInput.clear();
    done(QDialog::Rejected);
}

bool Form_KeyInput::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release that is not auto-repeated is taken, so holding Enter accepts once.
    if (watched == txt_Input && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            accept_();
            return true;
        }
    }
    // All other events on the line edit go on as usual.
    return QDialog::eventFilter(watched, event);
}

void Form_KeyInput::keyPressEvent(QKeyEvent* event)
{
    // Enter is taken on its release in the text box; Escape does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Accepting the event stops QDialog's own handling, which would otherwise close the dialog
        // on Escape or through a default button.
        event->accept();
        return;
    }
    // Every other key gets QDialog's usual handling.
    QDialog::keyPressEvent(event);
}
