// Start-up, login, lock and exit of the station, through the forms.
#include "support/settingsFile.h"
#include "station/forms/Form_Enter.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_KeyInput.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/forms/formsUserInterface.h"
#include "station/forms/pictures.h"
#include "station/installSettings.h"
#include "station/isoModule.h"
#include "station/programExit.h"
#include "station/forms/twips.h"
#include "station/userInterface.h"
#include "support/modal.h"
#include "support/scriptedConnection.h"
#include "support/formSeams.h"
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The columns of the password check's answer, in the order the rows below fill them.
const QStringList LoginColumns{"EMP_NUM", "ISADMIN", "FIRSTNAME", "LASTNAME", "Zub_Func"};
// A known password's answer: one row giving the employee number, ISADMIN 0, the names, and the
// function "Screening".
ScriptedStep technician(int num, const QString& first, const QString& last)
{
    return {true, {}, Recordset(LoginColumns, {{num, 0, first, last, "Screening"}})};
}
// An empty result with the same columns is how an unknown password is answered.
ScriptedStep unknownPassword() { return {true, {}, Recordset(LoginColumns, {})}; }

class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are written before every test, so Form_Load finds a connection string, a lab
        // code, a debug password and the document settings.
        writeSettings("Db_Connection_String=Driver={Scripted}\nDefault_Lab_Code=LAB1\nDebug_Login_Password=debugpw\n"
                      "Document_Web_Root=http://docs\nBrowser_Program=/usr/bin/browser\n");
        // Resets the current employee, so no technician from an earlier test counts as logged in.
        seams.employee() = Employee();
    }
    void writeSettings(const QByteArray& text) { ASSERT_TRUE(seams.settings(text)); }
    // The login form is a single instance shared by every step of a test.
    static Form_Login& login() { return Form_Login::instance(); }

    // Starts the program at the water station.
    void startAtWaterStation()
    {
        // Queues a click on cmd_screen_1 for the station chooser that Form_Load shows modally. As
        // the camera test shows, that choice makes the station SPAT. The queued answer must exist
        // before Form_Load, because the chooser blocks until it is answered.
        modal::answerWithClick("cmd_screen_1");
        ASSERT_TRUE(login().Form_Load());
    }
    // "Login", then the keypad: `typed` on a real keyboard and Enter, or
    // Cancel when `cancel`.
    void loginWith(const QString& typed, bool cancel = false)
    {
        // This handler runs when the keypad appears. It types with real key events and checks the
        // prompt and the masking, which shows one '*' per character. It then clicks key 52 (Enter)
        // or key 46 (Cancel).
        modal::whenShown([typed, cancel](QWidget* dialog) {
            auto* keypad = qobject_cast<Form_KeyInput*>(dialog);
            ASSERT_NE(keypad, nullptr);
            QTest::keyClicks(keypad->txt_Input, typed);
            EXPECT_EQ(keypad->lbl_desc->text(), "Enter Password");
            EXPECT_EQ(keypad->txt_Input->displayText(), QString(typed.size(), '*'));
            modal::click(dialog, cancel ? "lbl_Key_46" : "lbl_Key_52");
        });
        // Clicking Login opens the keypad modally, which is why the handler above has to be queued
        // before the click.
        QTest::mouseClick(login().cmd_Login, Qt::LeftButton);
    }
    QStringList passwordChecks() const
    {
        // Keeps only the validate_password statements, so other statements sent during login do
        // not affect the comparisons.
        QStringList checks;
        for (const QString& s : script.executed)
            if (s.contains("validate_password"))
                checks << s;
        return checks;
    }

    // The references below point into seams and are bound after it is constructed. Keep seams
    // first.
    FormSeams seams;
    QTemporaryDir& dir = seams.dir;
    ConnectionScript& script = seams.scriptDatabase();
    RecordingUserInterface& screen = seams.recordScreen();
    QList<int>& exits = seams.recordExits();
};

TEST_F(StationTest, ExitInTheChooserEndsWithoutTheLoginScreen)
{
    modal::answerWithClick("cmd_screen_2");
    // Choosing cmd_screen_2 makes Form_Load return false after recording exit code 0. No statement
    // has been sent and Station_Kind is still empty.
    EXPECT_FALSE(login().Form_Load());
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(script.executed.isEmpty());
    EXPECT_EQ(commonModule::Station_Kind, "");
}

TEST_F(StationTest, ChooserClosedWithoutAChoiceEnds)
{
    // Closing the chooser without a choice leads to the same outcome as choosing exit.
    modal::whenShown([](QWidget* dialog) { dialog->close(); });
    EXPECT_FALSE(login().Form_Load());
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_FALSE(login().isVisible());
}

TEST_F(StationTest, VisualThenCameraCancelKeepsTheChooserThenSpatStartsTheWaterStation)
{
    int cameraDialogs = 0;
    // The camera setup takes a dialog function returning a role, plus an unload callback. Here the
    // role "EXIT" drops the visual choice and leaves the chooser open, so the second click can
    // pick SPAT.
    seams.cameraSetup({[&](QWidget*) {
                                    ++cameraDialogs;
                                    return QString("EXIT");
                                },
                                {}});
    bool stillOpen = false;
    modal::whenShown([&](QWidget* dialog) {
        modal::click(dialog, "cmd_screen_0");
        // This is read between the two clicks, which proves the chooser survived the cancelled
        // camera dialog.
        stillOpen = dialog->isVisible();
        modal::click(dialog, "cmd_screen_1");
    });
    ASSERT_TRUE(login().Form_Load());
    EXPECT_EQ(cameraDialogs, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(login().UserStation, "SPAT");
    EXPECT_EQ(commonModule::Station_Kind, "SPAT");
    // Loading SPAT takes the connection string from the settings file and sets the station
    // colours, amber being 233,176,25.
    EXPECT_EQ(dbModule::Connection_String, "Driver={Scripted}");
    EXPECT_EQ(commonModule::Color_Amber, (RgbColor{233, 176, 25}));
    EXPECT_TRUE(exits.empty());
}

TEST_F(StationTest, VisualWithACameraRoleTakesTheVisualStation)
{
    bool unloaded = false;
    // The role "COLOR" keeps the visual choice. The camera dialog's unload callback runs when the
    // chooser closes.
    seams.cameraSetup({[](QWidget*) { return QString("COLOR"); }, [&] { unloaded = true; }});
    modal::answerWithClick("cmd_screen_0");
    ASSERT_TRUE(login().Form_Load());
    EXPECT_EQ(login().UserStation, "VISUAL");
    EXPECT_TRUE(unloaded);  // the camera dialog goes with the chooser
}

TEST_F(StationTest, LoginScreenCoversTheScreenWithTheButtonsOnThePicturesTopLine)
{
    startAtWaterStation();
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(login().geometry(), screenArea);
    EXPECT_EQ(login().palette().color(QPalette::Window), QColor(0, 0, 0));
    const QRect picture = login().img_Login_->geometry();
    EXPECT_EQ(picture.size(), QSize(1280, 870));
    // The 1280x870 picture is centred vertically, so its top can be negative on a screen lower
    // than 870 pixels.
    EXPECT_EQ(picture.top(), screenArea.height() / 2 - 870 / 2);
    // The offscreen screen is lower than the picture: the buttons stay on it.
    const int buttonTop = std::max(0, picture.top());
    // The button x positions are 240 and 2280 twips converted to pixels. Both buttons share the
    // clamped top line.
    EXPECT_EQ(login().cmd_Login->pos(), QPoint(twips::toPixelsX(240), buttonTop));
    EXPECT_EQ(login().cmd_Exit->pos(), QPoint(twips::toPixelsX(2280), buttonTop));
    EXPECT_EQ(login().cmd_Login->font().family(), "Eurostile");
    EXPECT_EQ(login().cmd_Login->font().pointSize(), 16);
}

TEST_F(StationTest, LoginScreenShowsTheSplashPictureDrawnAtItsDesignSize)
{
    // The picture is drawn when the login screen is first shown, not when the
    // form is made for the chooser: it must still be the whole splash.
    startAtWaterStation();
    // The shown pixmap has to equal a fresh render at the design size, and its centre pixel must
    // not be transparent.
    const QImage shown = login().img_Login_->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(1280, 870));
    EXPECT_EQ(shown, pictures::render(":/images/station/splash.svg", QSize(1280, 870)).toImage());
    EXPECT_NE(shown.pixelColor(640, 435).alpha(), 0);
}

TEST(LoginButtonsTest, StayOnTheScreenWhenTheScreenIsLowerThanThePicture)
{
    // buttonTop clamps the picture's top at zero, so 77 stays 77 and -51 becomes 0.
    EXPECT_EQ(Form_Login::buttonTop(77), 77);   // 1024 pixels high: the picture's top line
    EXPECT_EQ(Form_Login::buttonTop(0), 0);
    EXPECT_EQ(Form_Login::buttonTop(-51), 0);   // 768 pixels high: the picture starts above the screen
}

TEST_F(StationTest, MissingSettingsFileOrConnectionStringEndsWithAnAlertNamingBoth)
{
    // Runs two cases: no settings file at all, and a file without Db_Connection_String. Each must
    // end with exit code 1 and one alert naming the file and the setting. The login screen must
    // never be shown.
    for (bool fileThere : {false, true}) {
        exits.clear();
        screen.alerts.clear();
        if (fileThere)
            writeSettings("Default_Lab_Code=LAB1\n");
        else
            installSettings::useFile(dir.filePath("nowhere.ini"));
        modal::answerWithClick("cmd_screen_1");
        EXPECT_FALSE(login().Form_Load());
        EXPECT_EQ(exits, QList<int>{1});
        ASSERT_EQ(screen.alerts.size(), 1);
        EXPECT_TRUE(screen.alerts[0].contains(fileThere ? "screening.ini" : "nowhere.ini"));
        EXPECT_TRUE(screen.alerts[0].contains("Db_Connection_String"));
        EXPECT_FALSE(login().isVisible());
    }
}

TEST_F(StationTest, ExitOnTheLoginScreenEndsAtOnceWithoutAStatement)
{
    startAtWaterStation();
    // Exit ends at once with code 0 and sends no statement.
    QTest::mouseClick(login().cmd_Exit, Qt::LeftButton);
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(script.executed.isEmpty());
}

TEST_F(StationTest, KeypadCancelOrBlanksSendNothing)
{
    startAtWaterStation();
    // A cancelled keypad and an input of blanks both send nothing. The login screen stays up and
    // the working screens are not started.
    loginWith("secret", true);
    loginWith("    ");
    EXPECT_TRUE(script.executed.isEmpty());
    EXPECT_TRUE(screen.alerts.isEmpty());
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(login().workingScreensStarted());
}

TEST_F(StationTest, PasswordGoesOutWithTrailingBlanksCutAndQuotesDoubled)
{
    startAtWaterStation();
    script.steps.assign({unknownPassword()});
    // Trailing blanks are cut, but the leading blank is kept. The quote is doubled, giving ' o''k'
    // in the statement.
    loginWith(" o'k  ");
    EXPECT_EQ(passwordChecks(), QStringList{"exec lab.dbo.validate_password @source = 'Zub', "
                                            "@UserPassword = ' o''k', @labcode = 'LAB1'"});
}

TEST_F(StationTest, WrongThenRightPasswordStartsTheWorkingScreensAtTheirPlaces)
{
    startAtWaterStation();
    int starts = 0;
    QWidget rackScreen(nullptr, Qt::FramelessWindowHint);
    // The starter is replaced: it places one window, registers it with the login form so that lock
    // and login can hide and show it, and counts how often it runs.
    seams.workingScreensStarter([&] {
        ++starts;
        rackScreen.setGeometry(0, 75, 400, 600);
        login().registerWorkingScreen(&rackScreen);
        rackScreen.show();
    });

    script.steps.assign({unknownPassword()});
    loginWith("wrong");
    EXPECT_EQ(screen.alerts, QStringList{"Invalid login provided, please try again."});
    // intInput stays 0 after a refused password and becomes -1 after an accepted one.
    EXPECT_EQ(login().intInput, 0);
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(starts, 0);

    script.steps.assign({technician(12, "Ann", "LEE")});
    loginWith("right");
    EXPECT_EQ(login().intInput, -1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(rackScreen.isVisible());
    // The working screen is shown at the place the starter gave it. The technician's name is shown
    // lower-cased, first name then last name.
    EXPECT_EQ(rackScreen.pos(), QPoint(0, 75));
    EXPECT_EQ(Form_Header::instance().lbl_UserDesc->text(), "ann lee");
}

// A password check that timed out on every execution never looked at the
// password: the technician is told the database did not answer, not that
// the password is wrong, and the login screen stays.
TEST_F(StationTest, PasswordCheckWithoutAnAnswerSaysTheDatabaseDidNotAnswer)
{
    startAtWaterStation();
    // Every attempt times out with QueryTimeoutNumber, so the check is sent Max_Retries times.
    // Only then is the "did not answer" alert shown instead of the wrong-password alert.
    script.steps.assign({{false, {{db::QueryTimeoutNumber, "HYT00", "Query timeout expired"}}, {}}});
    loginWith("right");
    EXPECT_EQ(passwordChecks().size(), dbModule::Max_Retries);
    EXPECT_EQ(screen.alerts, QStringList{"The laboratory database did not answer, so the password could not be "
                                         "checked. Please try again."});
    EXPECT_EQ(login().intInput, 0);
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(login().workingScreensStarted());
}

TEST_F(StationTest, WithoutTheRackScreenALoginShowsTheHeaderBarOfTheStation)
{
    startAtWaterStation();
    script.steps.assign({technician(12, "Ann", "Lee")});
    loginWith("right");
    Form_Header& header = Form_Header::instance();
    EXPECT_TRUE(header.isVisible());
    // The caption is the employee's station, " STATION [ ", the station kind, and " ]".
    EXPECT_EQ(header.lbl_Station->text(), "SPAT STATION [ SPAT ]");
    EXPECT_EQ(header.lbl_UserDesc->text(), "ann lee");
    // The header bar spans the full screen width at the top and is 75 pixels high.
    EXPECT_EQ(header.geometry(), QRect(0, 0, QGuiApplication::primaryScreen()->geometry().width(), 75));
}

TEST_F(StationTest, LockThenAnotherTechnicianGetsTheSameScreensAndStateBack)
{
    startAtWaterStation();
    QWidget rackScreen(nullptr, Qt::FramelessWindowHint), testScreen(nullptr, Qt::FramelessWindowHint);
    int starts = 0;
    seams.workingScreensStarter([&] {
        ++starts;
        rackScreen.setGeometry(0, 75, 400, 600);
        testScreen.setGeometry(420, 75, 400, 600);
        login().registerWorkingScreen(&rackScreen);
        login().registerWorkingScreen(&testScreen);
        rackScreen.show();
        testScreen.show();
    });
    script.steps.assign({technician(12, "Ann", "Lee")});
    loginWith("ann");

    // Work in progress, then the screens end up somewhere else and the lock.
    commonModule::Curr_Pos = 3;
    commonModule::Curr_Lab_Number = "00001234";
    commonModule::Results_Saved = false;
    testScreen.move(430, 80);
    // A snapshot of the statements sent so far. Comparing against it proves the lock sends
    // nothing.
    const QStringList sentBeforeLock = script.executed;
    ClickLabel* icon = Form_Header::instance().img_Login;
    // Clicking the header's login icon locks the station: the login screen covers the screen and
    // the header and working screens are hidden.
    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, icon->rect().center());
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(login().geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_FALSE(rackScreen.isVisible());
    EXPECT_FALSE(testScreen.isVisible());
    EXPECT_FALSE(Form_Header::instance().isVisible());
    EXPECT_EQ(script.executed, sentBeforeLock);  // nothing released or saved

    // Hidden screens moved meanwhile go back to where the lock found them.
    testScreen.move(0, 0);
    script.steps.assign({technician(13, "Bo", "Ek")});
    loginWith("bo");
    // The second login reuses the registered screens instead of starting them again.
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(rackScreen.isVisible());
    EXPECT_TRUE(testScreen.isVisible());
    EXPECT_TRUE(Form_Header::instance().isVisible());
    EXPECT_EQ(testScreen.pos(), QPoint(430, 80));
    EXPECT_EQ(rackScreen.pos(), QPoint(0, 75));
    EXPECT_EQ(Form_Header::instance().lbl_UserDesc->text(), "bo ek");
    // The employee is now the second technician. Position, lab number and the unsaved flag are
    // untouched.
    EXPECT_EQ(Curr_Employee().Emp_Num, 13);
    EXPECT_EQ(commonModule::Curr_Pos, 3);
    EXPECT_EQ(commonModule::Curr_Lab_Number, "00001234");
    EXPECT_FALSE(commonModule::Results_Saved);
}

TEST_F(StationTest, LockThenWrongPasswordKeepsTheScreensHidden)
{
    startAtWaterStation();
    script.steps.assign({technician(12, "Ann", "Lee")});
    loginWith("ann");
    // A click on the technician's name locks as the icon does.
    ClickLabel* name = Form_Header::instance().lbl_UserDesc;
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
    ASSERT_TRUE(login().isVisible());

    script.steps.assign({unknownPassword()});
    loginWith("nope");
    EXPECT_EQ(screen.alerts, QStringList{"Invalid login provided, please try again."});
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(Form_Header::instance().isVisible());
    // After a refused password following a lock, no employee is current: Emp_Num is -1.
    EXPECT_EQ(Curr_Employee().Emp_Num, -1);
}

TEST_F(StationTest, InTestModeALoginAfterALockUsesTheDebugPasswordWithoutTheKeypad)
{
    startAtWaterStation();
    script.steps.assign({technician(12, "Ann", "Lee")});
    loginWith("ann");
    // Locks directly, through the same handler that the icon click uses.
    Form_Header::instance().img_Login_Click();
    // With Debug_Mode on, a login after a lock sends Debug_Login_Password from the settings and
    // skips the keypad. That is why no keypad answer is queued before the click.
    commonModule::Debug_Mode = true;
    script.executed.clear();
    QTest::mouseClick(login().cmd_Login, Qt::LeftButton);  // no keypad answer queued
    EXPECT_EQ(passwordChecks(), QStringList{"exec lab.dbo.validate_password @source = 'Zub', "
                                            "@UserPassword = 'debugpw', @labcode = 'LAB1'"});
    EXPECT_FALSE(login().isVisible());
}

TEST_F(StationTest, StatusLineIsLowerCaseRightAlignedJustBeforeTheDocumentIcon)
{
    Form_Header& header = Form_Header::instance();
    // Installs the forms user interface so that Set_Header_Status writes to the header's status
    // label.
    station::installFormsUserInterface();  // the status line the program writes
    commonModule::Set_Header_Status("SAVING RESULTS");
    // Set_Header_Status returns the previous status, lower-cased as it was shown.
    EXPECT_EQ(commonModule::Set_Header_Status("RETRIEVING RACK INFORMATION"), "saving results");
    EXPECT_EQ(header.lbl_Status->text(), "retrieving rack information");
    EXPECT_TRUE(header.lbl_Status->alignment() & Qt::AlignRight);

    // The width is 15000 twips and the panel starts at 90. The icon (630) sits a fifth of its
    // width (126) inside the right end: 15090 - 126 - 630 = 14334, written 90+15000-756. The
    // status line (5655) ends a tenth of the icon width (63) before it: 14334 - 63 - 5655 = 8616.
    header.Resize_Panel(15000);
    // Document icon a fifth of its width inside the panel's right end, the
    // status line ending a tenth of the icon's width before the icon.
    EXPECT_EQ(header.shp_mainPanel->geometry(), twips::rect(90, 240, 15000, 855));
    EXPECT_EQ(header.img_iso->geometry(), twips::rect(90 + 15000 - 756, 330, 630, 630));
    EXPECT_EQ(header.lbl_Status->geometry(), twips::rect(90 + 15000 - 756 - 63 - 5655, 840, 5655, 255));
}

TEST_F(StationTest, NamesAndStatusTextsAreShownAsWrittenNotAsMarkup)
{
    startAtWaterStation();
    script.steps.assign({technician(12, "<b>Ann</b>", "<i>Lee")});
    loginWith("right");
    Form_Header& header = Form_Header::instance();
    station::installFormsUserInterface();
    commonModule::Set_Header_Status("rack <u>7</u>");
    // Compares each label's size hint with that of a plain-text label of the same font and text.
    // Equal hints show the tags are not read as markup.
    for (QLabel* label : std::initializer_list<QLabel*>{header.lbl_UserDesc, header.lbl_Status}) {
        // The label lays out its text unchanged, tags included, as a plain
        // text label of the same font does.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label->font());
        plain.setText(label->text());
        EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << label->objectName().toStdString();
    }
    // Lower-casing applies to the tags too, because the text is kept as written.
    EXPECT_EQ(header.lbl_UserDesc->text(), "<b>ann</b> <i>lee");
}

TEST_F(StationTest, StationCaptionNamesTheStationAndItsKind)
{
    Form_Header& header = Form_Header::instance();
    // An empty station leaves the caption starting with a blank.
    Curr_Employee().Station = "";
    commonModule::Station_Kind = "SPAT";
    header.showStation();
    EXPECT_EQ(header.lbl_Station->text(), " STATION [ SPAT ]");  // before the test screen has set the station
    Curr_Employee().Station = "SPAT";
    header.showStation();
    EXPECT_EQ(header.lbl_Station->text(), "SPAT STATION [ SPAT ]");
    // A blank station kind drops the bracketed part, leaving "SPAT STATION ".
    commonModule::Station_Kind = "  ";
    header.showStation();
    EXPECT_EQ(header.lbl_Station->text(), "SPAT STATION ");
}

TEST_F(StationTest, DocumentIconOpensTheStationsWorkInstructionAndAFailedQueryIsReported)
{
    QStringList arguments;
    seams.programStarter([&](const QString&, const QStringList& args) {
        arguments = args;
        return true;
    });
    commonModule::Station_Kind = "SPAT";
    // This answer has no TEST_GROUP column. The icon's query needs only the id and the type.
    script.steps.assign({{true, {}, Recordset({"DOC_ID", "DOC_TYPE"}, {{"WI-7", "pdf"}})}});
    ClickLabel* icon = Form_Header::instance().img_iso;
    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, icon->rect().center());
    EXPECT_EQ(arguments, QStringList{"http://docs/ISO9001-2000/LWI/WI-7.pdf"});

    // A failed query behind the icon produces one alert and does not escape the click, so the
    // program keeps running.
    script.steps.assign({{false, {{208, "42S02", "Invalid object name"}}, {}}});
    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, icon->rect().center());
    EXPECT_EQ(screen.alerts.size(), 1);  // one alert; the program stays up
}

}  // namespace
