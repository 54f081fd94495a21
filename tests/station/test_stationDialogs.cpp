// The keypad, the alert box and the yes/no box, worked as a technician would.
#include "station/forms/Form_Alert.h"
#include "station/forms/Form_AlertYesNo.h"
#include "station/forms/Form_KeyInput.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/forms/formsUserInterface.h"
#include "station/forms/pictures.h"
#include <QImage>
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
    static const QString characters = QStringLiteral("`1234567890+QWERTYUIOP\x01-ASDFGHJKL:'ZXCVBNM,.?\x02\x03\x04\x05()@");
    return characters.indexOf(c.toUpper());
}
constexpr int Key_Delete = 22, Key_Caps = 45, Key_Cancel = 46, Key_Alt = 47, Key_Space = 48, Key_Enter = 52;

class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form_KeyInput::unload();
        keypad = &Form_KeyInput::instance();
        keypad->show();
    }
    void press(int index)
    {
        ClickLabel* key = keypad->findChild<ClickLabel*>(QStringLiteral("lbl_Key_%1").arg(index));
        ASSERT_NE(key, nullptr) << index;
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            press(keyOf(c));
    }
    QString caps() const { return keypad->lbl_CAPS->text() + "/" + keypad->lbl_CAPS->property("Tag").toString(); }

    FormSeams seams;
    Form_KeyInput* keypad = nullptr;
};

TEST_F(KeypadTest, KeyTableHasEveryCharacterOnce)
{
    // Each character key types exactly its own character, wherever it sits.
    for (int i = 0; i < Form_KeyInput::Key_Count; ++i) {
        const QString tag = keypad->lbl_Key[i]->property("Tag").toString();
        if (tag.contains("CMD"))
            continue;
        EXPECT_EQ(keyOf(tag.at(0)), i) << tag.toStdString();
    }
}

TEST_F(KeypadTest, LettersFollowCapsAndOtherCharactersTypeAsThey_are)
{
    type("ab1");
    EXPECT_EQ(keypad->txt_Input->text(), "ab1");
    EXPECT_EQ(caps(), "CAPS off/OFF");
    press(Key_Caps);
    EXPECT_EQ(caps(), "CAPS On/ON");
    type("a");
    press(Key_Caps);
    EXPECT_EQ(caps(), "CAPS Off/OFF");
    type("+()'?");
    press(Key_Space);
    press(Key_Alt);
    type("@");
    EXPECT_EQ(keypad->txt_Input->text(), "ab1A+()'? @");
    EXPECT_TRUE(keypad->txt_Input->hasFocus() || !keypad->isActiveWindow());
}

TEST_F(KeypadTest, DeleteRemovesTheCharacterAfterTheCaretOnly)
{
    type("abc");
    press(Key_Delete);  // caret at the end: nothing to remove
    EXPECT_EQ(keypad->txt_Input->text(), "abc");
    keypad->txt_Input->setCursorPosition(1);
    press(Key_Delete);
    EXPECT_EQ(keypad->txt_Input->text(), "ac");
    keypad->txt_Input->setCursorPosition(0);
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
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_FALSE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "");

    keypad->show();
    press(Key_Enter);
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_TRUE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "abc");
}

TEST_F(KeypadTest, RealKeyboardTypesAndItsEnterAccepts)
{
    QTest::keyClicks(keypad->txt_Input, "Pw 9");
    QTest::keyClick(keypad->txt_Input, Qt::Key_Return);
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_TRUE(keypad->isEntered);
    EXPECT_EQ(keypad->UserInput, "Pw 9");
}

TEST_F(KeypadTest, ShownModallyItEndsOnEnterAndAFreshLoadIsEmptyWithCapsOff)
{
    press(Key_Caps);
    type("x");
    Form_KeyInput::unload();
    Form_KeyInput& fresh = Form_KeyInput::instance();
    EXPECT_EQ(fresh.txt_Input->text(), "");
    EXPECT_EQ(fresh.lbl_CAPS->property("Tag").toString(), "OFF");
    EXPECT_FALSE(fresh.isEntered);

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
    const int y = area.center().y();
    auto difference = [&](int insideX, int outsideX) {
        const QColor a = picture.pixelColor(insideX, y), b = picture.pixelColor(outsideX, y);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GT(difference(area.left() + 6, area.left() - 5), 30) << what << " left side";
    EXPECT_GT(difference(area.right() - 6, area.right() + 5), 30) << what << " right side";
}

TEST_F(KeypadTest, EveryKeyAreaLiesOverAKeyOfThePicture)
{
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
    auto amberBetween = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            const QColor c = picture.pixelColor(x, area.center().y());
            if (c.red() > 180 && c.green() > 120 && c.blue() < 90)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(amberBetween(area.left(), area.left() + within)) << what << " left edge";
    EXPECT_TRUE(amberBetween(area.right() - within, area.right())) << what << " right edge";
    EXPECT_FALSE(amberBetween(area.left() - 8, area.left() - 1)) << what << " outside";
}

TEST(PaintedButtons, ClickAreasOfTheAlertAndTheYesNoBoxLieOverTheirButtons)
{
    Form_Alert& alert = Form_Alert::instance();
    const QImage alertPicture = pictures::render(":/images/station/alert.svg", QSize(530, 208)).toImage();
    expectAmberEdgesIn(alertPicture, alert.lbl_ok->geometry(), 6, "OK");
    Form_Alert::unload();

    Form_AlertYesNo& box = Form_AlertYesNo::instance();
    const QImage boxPicture = pictures::render(":/images/station/yesno.svg", QSize(530, 208)).toImage();
    expectAmberEdgesIn(boxPicture, box.lbl_Yes->geometry(), 6, "Yes");
    expectAmberEdgesIn(boxPicture, box.lbl_No->geometry(), 6, "No");
    expectAmberEdgesIn(boxPicture, box.lbl_Exit->geometry(), 12, "closing mark");  // a round mark
}

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        seen = box->lbl_Message->text().split('\n');
        EXPECT_TRUE(box->lbl_Message->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(box->lbl_Message->font().pointSize(), 14);
        EXPECT_TRUE(box->lbl_Message->font().bold());
        EXPECT_EQ(box->lbl_Message->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            QTest::keyClick(box, Qt::Key_Return, held);
        QTest::keyClick(box, Qt::Key_Escape);
        stayedForModifiers = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    commonModule::Show_Alert("Error[102] first\r\nError[208] second\r\nthird");
    EXPECT_TRUE(stayedForModifiers);
    EXPECT_EQ(seen, (QStringList{"Error[102] first", "Error[208] second", "third"}));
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
        modal::whenShown([](QWidget* second) { QTest::keyClick(second, Qt::Key_Return); }, first);
        commonModule::Show_Alert("second");
        outerAfterInner = static_cast<Form_Alert*>(first)->lbl_Message->text();
        EXPECT_TRUE(first->isVisible());
        QTest::keyClick(first, Qt::Key_Return);
    });
    commonModule::Show_Alert("first");
    EXPECT_EQ(outerAfterInner, "first");
    EXPECT_FALSE(Form_Alert::isLoaded());
}

class YesNoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        commonModule::Init_Colors();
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
        EXPECT_EQ(box.intInput, c.answer);
    }
}

TEST_F(YesNoTest, ClickAreasAnswer)
{
    for (auto [area, answer] : {std::pair{"lbl_Yes", 6}, std::pair{"lbl_No", 7}, std::pair{"lbl_Exit", 2}}) {
        modal::answerWithClick(area);
        EXPECT_EQ(box.exec(), answer) << area;
    }
}

TEST_F(YesNoTest, ClosedWithoutAnAnswerIsCancelNotTheLastAnswer)
{
    for (qint16 earlier : {qint16(6), qint16(7)}) {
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
    EXPECT_EQ(box.iFontSize, 14);
    EXPECT_EQ(box.lbl_Message->text(), box.Message);
    EXPECT_TRUE(box.lbl_Message->alignment() & Qt::AlignLeft);
    EXPECT_EQ(box.lbl_Message->font().pointSize(), 14);
    EXPECT_TRUE(box.lbl_Message->font().bold());
    EXPECT_EQ(box.lbl_Message->font().family(), "Arial");
    EXPECT_EQ(box.lbl_Message->palette().color(QPalette::WindowText), QColor(255, 255, 255));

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
    commonModule::Format_Label(&button, QString(), "Arial", 16, true, RgbColor{233, 176, 25});
    EXPECT_EQ(button.text(), "Login");
    EXPECT_EQ(button.font().family(), "Arial");
    EXPECT_EQ(button.font().pointSize(), 16);
    EXPECT_TRUE(button.font().bold());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), before);

    QLabel label("old");
    commonModule::Format_Label(&label, "new", "Arial", 10, false, RgbColor{233, 176, 25});
    EXPECT_EQ(label.text(), "new");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(233, 176, 25));
}

}  // namespace
