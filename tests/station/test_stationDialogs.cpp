// The keypad, the alert box and the yes/no box, worked as a technician would.
#include "station/forms/Form_Alert.h"
#include "station/forms/Form_AlertYesNo.h"
#include "station/forms/Form_KeyInput.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/formsUserInterface.h"
#include "station/forms/pictures.h"
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>
#include "station/forms/twips.h"
#include "support/modal.h"
#include "support/formSeams.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Key indexes of the keypad's key table.
int keyOf(QChar c)
{
    // Maps a character to its index in the keypad's key table, upper-casing first so that 'a' and
    // 'A' find the same key. It returns -1 for a character that is not in the table.
    static const QString characters = QStringLiteral("`1234567890+QWERTYUIOP\x01-ASDFGHJKL:'ZXCVBNM,.?\x02\x03\x04\x05()@");
    return characters.indexOf(c.toUpper());
}
// Indexes of the keypad's command keys, pressed by number through press().
constexpr int Key_Delete = 22, Key_Caps = 45, Key_Cancel = 46, Key_Alt = 47, Key_Space = 48, Key_Enter = 52;

class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keypad is shown without exec, so clicks are handled directly and the test does not
        // block.
        keypad = &Form_KeyInput::instance();
        keypad->show();
    }
    void press(int index)
    {
        // Each key is a ClickLabel named lbl_Key_<index>. A missing key fails the test, and
        // press() returns at once.
        ClickLabel* key = keypad->findChild<ClickLabel*>(QStringLiteral("lbl_Key_%1").arg(index));
        ASSERT_NE(key, nullptr) << index;
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    }
    void type(const QString& text)
    {
        // Letters go through keyOf's upper-cased lookup, so the case that gets typed depends only
        // on the CAPS state.
        for (QChar c : text)
            press(keyOf(c));
    }
    // Shows the CAPS caption together with its Tag, for example "CAPS On/ON". The Tag holds the
    // state that the caption displays.
    QString caps() const { return keypad->lbl_CAPS->text() + "/" + keypad->lbl_CAPS->property("Tag").toString(); }

    FormSeams seams;
    Form_KeyInput* keypad = nullptr;
};

TEST_F(KeypadTest, KeyTableHasEveryCharacterOnce)
{
    // Each character key types exactly its own character, wherever it sits.
    for (int i = 0; i < Form_KeyInput::Key_Count; ++i) {
        // Keys whose Tag contains "CMD" act rather than type, so they are skipped.
        const QString tag = keypad->lbl_Key[i]->property("Tag").toString();
        if (tag.contains("CMD"))
            continue;
        // The first character of a character key's Tag must map back to that key's own index.
        EXPECT_EQ(keyOf(tag.at(0)), i) << tag.toStdString();
    }
}

TEST_F(KeypadTest, LettersFollowCapsAndOtherCharactersTypeAsThey_are)
{
    type("ab1");
    EXPECT_EQ(keypad->txt_Input->text(), "ab1");
    // The caption starts as "CAPS off" and reads "CAPS Off" after toggling back. The Tag is "OFF"
    // both times.
    EXPECT_EQ(caps(), "CAPS off/OFF");
    press(Key_Caps);
    EXPECT_EQ(caps(), "CAPS On/ON");
    type("a");
    press(Key_Caps);
    EXPECT_EQ(caps(), "CAPS Off/OFF");
    type("+()'?");
    press(Key_Space);
    // Alt adds no character of its own. Only the space and the '@' reach the text.
    press(Key_Alt);
    type("@");
    EXPECT_EQ(keypad->txt_Input->text(), "ab1A+()'? @");
    // Focus stays in the input, unless the window is not active, which can happen on an offscreen
    // platform.
    EXPECT_TRUE(keypad->txt_Input->hasFocus() || !keypad->isActiveWindow());
}

TEST_F(KeypadTest, DeleteRemovesTheCharacterAfterTheCaretOnly)
{
    type("abc");
    // Delete removes only the character after the caret, so with the caret at the end nothing is
    // removed.
    press(Key_Delete);  // caret at the end: nothing to remove
    EXPECT_EQ(keypad->txt_Input->text(), "abc");
    keypad->txt_Input->setCursorPosition(1);
    press(Key_Delete);
    EXPECT_EQ(keypad->txt_Input->text(), "ac");
    keypad->txt_Input->setCursorPosition(0);
    // A key types at the caret position and replaces any selection, as ordinary typing into a
    // QLineEdit does.
    type("x");  // typed at the caret
    EXPECT_EQ(keypad->txt_Input->text(), "xac");
    keypad->txt_Input->selectAll();
    type("q");  // replaces the selection
    EXPECT_EQ(keypad->txt_Input->text(), "q");
}

TEST_F(KeypadTest, CancelGivesNothingEnterGivesTheText)
{
    type("abc");
    press(Key_Cancel);
    // Cancel hides the keypad, leaves isEntered false and gives an empty UserInput even though
    // "abc" was typed.
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_FALSE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "");

    keypad->show();
    // The typed text is still in the field after the cancel, so Enter gives "abc".
    press(Key_Enter);
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_TRUE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "abc");
}

TEST_F(KeypadTest, RealKeyboardTypesAndItsEnterAccepts)
{
    QTest::keyClicks(keypad->txt_Input, "Pw 9");
    // Return from the real keyboard accepts the same way the Enter key does.
    QTest::keyClick(keypad->txt_Input, Qt::Key_Return);
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_TRUE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "Pw 9");
}

TEST_F(KeypadTest, ShownModallyItEndsOnEnterAndAFreshLoadIsEmptyWithCapsOff)
{
    press(Key_Caps);
    type("x");
    // unload discards the instance. instance() then makes a fresh keypad with empty input and CAPS
    // off, whatever the old one held.
    Form_KeyInput::unload();
    Form_KeyInput& fresh = Form_KeyInput::instance();
    EXPECT_EQ(fresh.txt_Input->text(), "");
    EXPECT_EQ(fresh.lbl_CAPS->property("Tag").toString(), "OFF");
    EXPECT_FALSE(fresh.isEntered);

    // Run modally, the keypad takes key 1 and then key 52 (Enter), and exec returns with UserInput
    // "1".
    modal::whenShown([](QWidget* dialog) {
        modal::click(dialog, "lbl_Key_1");
        modal::click(dialog, "lbl_Key_52");
    });
    fresh.exec();
    EXPECT_EQ(fresh.UserInput, "1");
    EXPECT_EQ(fresh.size(), QSize(900, 565));
}

// A click area lies over something painted: just inside each side of it the
// picture differs clearly from just outside it.
void expectPaintedUnder(const QImage& picture, const QRect& area, const std::string& what)
{
    // Samples the row at the area's vertical centre.
    const int y = area.center().y();
    auto difference = [&](int insideX, int outsideX) {
        const QColor a = picture.pixelColor(insideX, y), b = picture.pixelColor(outsideX, y);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Each side compares the pixel 6 px inside with the one 5 px outside. The red, green and blue
    // differences are summed and must exceed 30.
    EXPECT_GT(difference(area.left() + 6, area.left() - 5), 30) << what << " left side";
    EXPECT_GT(difference(area.right() - 6, area.right() + 5), 30) << what << " right side";
}

TEST_F(KeypadTest, EveryKeyAreaLiesOverAKeyOfThePicture)
{
    // The picture is the keypad's size, so the key areas' geometry addresses the picture's pixels
    // directly.
    const QImage picture = keypad->img_KeyPad->pixmap().toImage();
    ASSERT_EQ(picture.size(), keypad->size());
    for (int i = 0; i < Form_KeyInput::Key_Count; ++i)
        expectPaintedUnder(picture, keypad->lbl_Key[i]->geometry(),
                           keypad->lbl_Key[i]->property("Tag").toString().toStdString());
}

// The painted buttons of the two boxes have an amber edge: it shows a little
// inside both sides of the click area, on its middle line.
void expectAmberEdgesIn(const QImage& picture, const QRect& area, int within, const std::string& what)
{
    // Scans the middle row between the given x positions for a pixel that counts as amber: red
    // above 180, green above 120, blue below 90.
    auto amberBetween = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            const QColor c = picture.pixelColor(x, area.center().y());
            if (c.red() > 180 && c.green() > 120 && c.blue() < 90)
                return true;
        }
        return false;
    };
    // The edge must show within the given number of pixels inside each side, and no amber may
    // appear in the 8 pixels just left of the area.
    EXPECT_TRUE(amberBetween(area.left(), area.left() + within)) << what << " left edge";
    EXPECT_TRUE(amberBetween(area.right() - within, area.right())) << what << " right edge";
    EXPECT_FALSE(amberBetween(area.left() - 8, area.left() - 1)) << what << " outside";
}

TEST(PaintedButtons, ClickAreasOfTheAlertAndTheYesNoBoxLieOverTheirButtons)
{
    Form_Alert& alert = Form_Alert::instance();
    // The picture is rendered separately at 530x208, while the click areas come from the form. The
    // check ties the two together.
    const QImage alertPicture = pictures::render(":/images/station/alert.svg", QSize(530, 208)).toImage();
    expectAmberEdgesIn(alertPicture, alert.lbl_ok->geometry(), 6, "OK");
    // The alert box is unloaded before the yes/no box is made.
    Form_Alert::unload();

    Form_AlertYesNo& box = Form_AlertYesNo::instance();
    const QImage boxPicture = pictures::render(":/images/station/yesno.svg", QSize(530, 208)).toImage();
    expectAmberEdgesIn(boxPicture, box.lbl_Yes->geometry(), 6, "Yes");
    expectAmberEdgesIn(boxPicture, box.lbl_No->geometry(), 6, "No");
    // The closing mark gets a wider margin of 12, because a round edge reaches the middle row
    // further in.
    expectAmberEdgesIn(boxPicture, box.lbl_Exit->geometry(), 12, "closing mark");  // a round mark
}

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Colours are set, and the forms user interface is installed, so Show_Alert opens a
        // Form_Alert.
        commonModule::Init_Colors();
        station::installFormsUserInterface();
    }
    FormSeams seams;
};

TEST_F(AlertTest, SeveralLinesShowCentredAndOnlyAPlainEnterCloses)
{
    QStringList seen;
    bool stayedForModifiers = false;
    modal::whenShown([&](QWidget* dialog) {
        auto* box = qobject_cast<Form_Alert*>(dialog);
        ASSERT_NE(box, nullptr);
        // The message's "\r\n" separators show up as '\n' in the label, so splitting on '\n'
        // yields the three lines.
        seen = box->lbl_Message->text().split('\n');
        EXPECT_TRUE(box->lbl_Message->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(box->lbl_Message->font().pointSize(), 14);
        EXPECT_TRUE(box->lbl_Message->font().bold());
        EXPECT_EQ(box->lbl_Message->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        // Return with Shift, Ctrl or Alt held, and Escape, all leave the alert open. Only the
        // plain Return afterwards closes it.
        for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            QTest::keyClick(box, Qt::Key_Return, held);
        QTest::keyClick(box, Qt::Key_Escape);
        stayedForModifiers = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    commonModule::Show_Alert("Error[102] first\r\nError[208] second\r\nthird");
    EXPECT_TRUE(stayedForModifiers);
    EXPECT_EQ(seen, (QStringList{"Error[102] first", "Error[208] second", "third"}));
    // Once closed, the alert is unloaded, not merely hidden.
    EXPECT_FALSE(Form_Alert::isLoaded());  // unloaded after closing
}

TEST_F(AlertTest, OkAreaCloses)
{
    modal::answerWithClick("lbl_ok");
    commonModule::Show_Alert("Invalid login provided, please try again.");
    EXPECT_FALSE(Form_Alert::isLoaded());
}

TEST_F(AlertTest, AnAlertWhileAnotherIsOpenGetsItsOwnBoxAndBothClose)
{
    QString outerAfterInner;
    modal::whenShown([&](QWidget* first) {
        // The inner handler is queued from inside the outer one, so it answers the second alert
        // opened on top of the first.
        modal::whenShown([](QWidget* second) { QTest::keyClick(second, Qt::Key_Return); }, first);
        commonModule::Show_Alert("second");
        // The outer label still reads "first" after the inner alert closes, which shows the second
        // alert got its own box.
        outerAfterInner = static_cast<Form_Alert*>(first)->lbl_Message->text();
        EXPECT_TRUE(first->isVisible());
        QTest::keyClick(first, Qt::Key_Return);
    });
    commonModule::Show_Alert("first");
    EXPECT_EQ(outerAfterInner, "first");
    EXPECT_FALSE(Form_Alert::isLoaded());
}

// Long messages are shown whole on the drawn box: it keeps its picture and
// size for a message that fits, grows up to the screen's available size for
// a longer one and scrolls only beyond that.
struct LongMessage {
    // Case name, used as the parameter's test name.
    const char* name;
    QString text;
    // When set, the box must end up with a larger area than its design size. When not set, the box
    // must keep the design size exactly.
    bool grows;
    // Whether the scroll area must be visible.
    bool scrolls;
};

void PrintTo(const LongMessage& c, std::ostream* os) { *os << c.name; }

// Twenty numbers, L2400101 to L2400120, joined by ", " on one line, so the message grows only by
// wrapping.
QString twentyLabNumbers()
{
    QStringList numbers;
    for (int i = 1; i <= 20; ++i)
        numbers << QString("L%1").arg(2400100 + i);
    return "The results of these samples were not saved: " + numbers.join(", ");
}

// Sixty short lines joined by "\r\n", more than the screen can hold, so the box has to scroll.
QString sixtyLines()
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QString("Error[%1] line %1").arg(i);
    return lines.join("\r\n");
}

const LongMessage longMessages[] = {
    {"OneLineKeepsTheDrawnBox", "Invalid login provided, please try again.", false, false},
    {"TwoListedErrors",
     "Error[-2147217900]\r\n\r\n[Embedded Lab Database]Invalid object name 'lab.dbo.tgrp_query'.\r\n\r\n\r\n"
     "Error[-2147217900]\r\n\r\n[Embedded Lab Database]The statement has been terminated.\r\n\r\n\r\n",
     true, false},
    {"TwentyLabNumbers", twentyLabNumbers(), true, false},
    {"DriverMessageOfThreeRecords",
     "The operation could not be completed.\r\n\r\n"
     "[unixODBC][FreeTDS][SQL Server]Unable to connect to data source\n"
     "[unixODBC][FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist\n"
     "[unixODBC][FreeTDS][SQL Server]Unexpected EOF from the server",
     true, false},
    // Paths break at their slashes and hyphens, as the label breaks them,
    // and so keep the drawn box, even one wider than the screen.
    {"PathLongerThanTheBoxIsWide",
     "The picture could not be written: /srv/bench/pictures/VIS-R001/L2400101_sample_front_view.jpg", false, false},
    {"PathBrokenAtItsHyphens",
     "The picture could not be written: "
     "/mnt/lab-share/velmoraft-screening/pictures/visual-station-02/rack-VIS-R001/position-007/"
     "BTM_00012349_01-bottom-view-converted.jpg",
     false, false},
    // A name with nowhere to break widens the box.
    {"NameThatCannotBreakWidensTheBox",
     "Unknown component: HYDRAULIC_RETURN_LINE_FILTER_HOUSING_DRAIN_VALVE_00012349",
     true, false},
    {"LongerThanTheScreenScrolls", sixtyLines(), true, true},
};

// Combines AlertTest's setup with the LongMessage parameter.
class AlertLongMessage : public AlertTest, public ::testing::WithParamInterface<LongMessage> {};

// The lowest row of `area` on the drawn box that holds a text pixel (the
// message is written in white).
int lowestTextRow(const QImage& image, const QRect& area)
{
    // Scans from the bottom of the area upward, clamped to the image. A pixel with gray above 200
    // counts as white text. The result is -1 when there is none.
    for (int y = std::min(area.bottom(), image.height() - 1); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return y;
    return -1;
}

// The widest line of the label's text as the label lays it out at its
// width: broken at its line breaks and wherever a line may break (blanks,
// hyphens), a piece that cannot break standing alone on its line.
int widestLine(const QLabel& label)
{
    // Word wrap lets each paragraph break at blanks and hyphens. A piece that cannot break becomes
    // one overlong line, so it shows up as the widest.
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    qreal widest = 0;
    for (const QString& paragraph : label.text().split('\n')) {
        QTextLayout layout(paragraph, label.font());
        layout.setTextOption(wrap);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label.contentsRect().width());
            // naturalTextWidth is the width the line's text actually takes, which is not the width
            // it was given.
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return int(std::ceil(widest));
}

TEST_P(AlertLongMessage, IsShownWholeOnTheDrawnBox)
{
    const LongMessage& c = GetParam();
    // The drawn box's design size, 7965 by 3135 twips, converted to pixels.
    const QSize design(twips::toPixelsX(7965), twips::toPixelsY(3135));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect box;
    bool scrolled = false;
    modal::whenShown([&](QWidget* dialog) {
        auto* alert = qobject_cast<Form_Alert*>(dialog);
        ASSERT_NE(alert, nullptr);
        box = alert->geometry();
        QLabel* label = alert->lbl_Message;
        const QFontMetrics metrics(label->font());
        scrolled = alert->scr_Message->isVisible();
        // Every line of the message, at the label's width, lies inside it.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(widestLine(*label), label->contentsRect().width());
        QRect shown;   // where the message shows, in the box's coordinates
        if (scrolled) {
            QScrollArea* scroll = alert->scr_Message;
            EXPECT_EQ(scroll->widget(), label);
            // Scrolls to the end, then processes events so the viewport has moved before positions
            // are read.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QApplication::processEvents();
            const QRect viewport(scroll->viewport()->mapTo(alert, QPoint(0, 0)), scroll->viewport()->size());
            const QRect labelOnBox(label->mapTo(alert, QPoint(0, 0)), label->size());
            EXPECT_EQ(labelOnBox.bottom(), viewport.bottom()) << "scrolled to the end shows the last line";
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "no line is wider than the box";
            shown = viewport;
        } else {
            shown = label->geometry();
        }
        EXPECT_TRUE(alert->rect().contains(shown));
        EXPECT_LE(shown.bottom(), alert->lbl_ok->y()) << "the message ends above the OK button";
        // On the drawn box the last line's pixels are there.
        const QImage drawn = alert->grab().toImage();
        // (Blank lines at the message's end draw nothing: measure without them.)
        QLabel written;
        written.setFont(label->font());
        written.setWordWrap(true);
        // The text is trimmed so that trailing blank lines do not push the expected last line
        // below the drawn text.
        written.setText(label->text().trimmed());
        const int writtenHeight = written.heightForWidth(label->width());
        // When scrolled, the last line should reach the viewport's bottom. Otherwise it ends at
        // the label's top plus the trimmed text's height.
        const int textBottom = scrolled ? shown.bottom() : shown.top() + writtenHeight - 1;
        const int lowest = lowestTextRow(drawn, shown);
        // One line spacing of slack allows for the gap below a line's glyphs.
        EXPECT_GE(lowest, textBottom - metrics.lineSpacing()) << "last line drawn";
        // The OK button is still drawn under its click area.
        const QPoint ok = alert->lbl_ok->geometry().center();
        // The pixel 12 below the OK area's centre must not be black, showing that the button
        // picture is still drawn there.
        EXPECT_GT(qGray(drawn.pixel(ok.x(), ok.y() + 12)), 0);
        QTest::keyClick(alert, Qt::Key_Return);
    });
    commonModule::Show_Alert(c.text);
    EXPECT_FALSE(Form_Alert::isLoaded());
    EXPECT_EQ(scrolled, c.scrolls);
    if (c.grows) {
        // A growing box is judged by area, since it may widen, heighten or both.
        EXPECT_GT(box.width() * box.height(), design.width() * design.height());
    } else {
        EXPECT_EQ(box.size(), design);
    }
    EXPECT_TRUE(screen.contains(box)) << "the box fits the screen";
}

INSTANTIATE_TEST_SUITE_P(Alert, AlertLongMessage, ::testing::ValuesIn(longMessages),
                         [](const ::testing::TestParamInfo<LongMessage>& info) { return std::string(info.param.name); });

class YesNoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        commonModule::Init_Colors();
        // The box is a shared instance, so each test resets the message, alignment, font size and
        // answer before use.
        box.Message = "One or more records have been modified.  Do you want to save the results?";
        box.Align = 0;
        box.iFontSize = 0;
        box.intInput = 0;
    }
    FormSeams seams;
    Form_AlertYesNo& box = Form_AlertYesNo::instance();
};

TEST_F(YesNoTest, AltLettersAnswerPlainLettersDoNot)
{
    struct Case {
        Qt::Key key;
        qint16 answer;
    };
    // The answer codes are O=2, Y=6 and N=7. A plain letter, Alt+Shift with the letter, Escape and
    // Return all leave the box open. Only Alt with the plain letter answers.
    for (const Case c : {Case{Qt::Key_O, 2}, Case{Qt::Key_Y, 6}, Case{Qt::Key_N, 7}}) {
        bool stayed = false;
        modal::whenShown([&](QWidget* dialog) {
            QTest::keyClick(dialog, c.key);
            QTest::keyClick(dialog, c.key, Qt::AltModifier | Qt::ShiftModifier);
            QTest::keyClick(dialog, Qt::Key_Escape);
            QTest::keyClick(dialog, Qt::Key_Return);
            stayed = dialog->isVisible();
            QTest::keyClick(dialog, c.key, Qt::AltModifier);
        });
        EXPECT_EQ(box.exec(), c.answer);
        EXPECT_TRUE(stayed);
        // exec's result is also kept in intInput.
        EXPECT_EQ(box.intInput, c.answer);
    }
}

TEST_F(YesNoTest, ClickAreasAnswer)
{
    // The click areas give the same codes as the Alt letters: Yes 6, No 7, the closing mark 2.
    for (auto [area, answer] : {std::pair{"lbl_Yes", 6}, std::pair{"lbl_No", 7}, std::pair{"lbl_Exit", 2}}) {
        modal::answerWithClick(area);
        EXPECT_EQ(box.exec(), answer) << area;
    }
}

TEST_F(YesNoTest, ClosedWithoutAnAnswerIsCancelNotTheLastAnswer)
{
    for (qint16 earlier : {qint16(6), qint16(7)}) {
        // An answer left over from an earlier showing must not be returned. Closing without an
        // answer gives 2.
        box.intInput = earlier;  // what the previous showing answered
        modal::whenShown([](QWidget* dialog) { dialog->close(); });
        EXPECT_EQ(box.exec(), 2) << earlier;
        EXPECT_EQ(box.intInput, 2) << earlier;
    }
}

TEST_F(YesNoTest, TheSaveQuestionIsLeftAlignedFourteenPointBoldWhiteArial)
{
    modal::answerWithClick("lbl_No");
    box.exec();
    // An iFontSize of 0 becomes 14 during exec.
    EXPECT_EQ(box.iFontSize, 14);
    EXPECT_EQ(box.lbl_Message->text(), box.Message);
    EXPECT_TRUE(box.lbl_Message->alignment() & Qt::AlignLeft);
    EXPECT_EQ(box.lbl_Message->font().pointSize(), 14);
    EXPECT_TRUE(box.lbl_Message->font().bold());
    EXPECT_EQ(box.lbl_Message->font().family(), "Arial");
    EXPECT_EQ(box.lbl_Message->palette().color(QPalette::WindowText), QColor(255, 255, 255));

    // Align 2 centres the message, and the set font size is used as given.
    box.Align = 2;
    box.iFontSize = 20;
    modal::answerWithClick("lbl_No");
    box.exec();
    EXPECT_TRUE(box.lbl_Message->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(box.lbl_Message->font().pointSize(), 20);
}

TEST(FormatLabelTest, CommandButtonKeepsItsCaptionAndTextColourButTakesTheFont)
{
    QPushButton button("Login");
    const QColor before = button.palette().color(QPalette::ButtonText);
    // With an empty caption, a push button keeps its text and its text colour. It takes only the
    // font family, size and bold flag.
    commonModule::Format_Label(&button, QString(), "Arial", 16, true, RgbColor{233, 176, 25});
    EXPECT_EQ(button.text(), "Login");
    EXPECT_EQ(button.font().family(), "Arial");
    EXPECT_EQ(button.font().pointSize(), 16);
    EXPECT_TRUE(button.font().bold());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), before);

    QLabel label("old");
    // A label takes both the new caption and the given colour as its text colour.
    commonModule::Format_Label(&label, "new", "Arial", 10, false, RgbColor{233, 176, 25});
    EXPECT_EQ(label.text(), "new");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(233, 176, 25));
}

}  // namespace
