#pragma once
// The whole program on a freshly built demo laboratory database: the real
// forms started as the program's main starts them, driven offscreen through
// clicks on their named controls.  Alerts come up in the real alert box and
// are answered with its OK button; each one is also kept, so a test can count
// what the technician was shown.  The program's exits are recorded instead of
// taken.
#include "db/dbModule.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "labdb/faults.h"
#include "racks/forms/Form_Rack.h"
#include "racks/forms/form_Search.h"
#include "app/workingScreens.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Alert.h"
#include "station/forms/Form_AlertYesNo.h"
#include "station/forms/Form_Enter.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_KeyInput.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formsUserInterface.h"
#include "station/installSettings.h"
#include "station/programExit.h"
#include "screening/forms/thumbnails.h"
#include "support/formSeams.h"
#include "support/labOnce.h"
#include "support/modal.h"
#include "support/settingsFile.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace road {

// Runs `act` once on the first active modal dialog of type T for which
// `ready` holds, polling until `timeoutMs` have passed or the returned flag
// is cleared (so an answer queued for a dialog that never came cannot answer
// a later one).
template <typename T>
std::shared_ptr<bool> whenModal(std::function<bool(T*)> ready, std::function<void(T*)> act, int timeoutMs = 8000)
{
    auto alive = std::make_shared<bool>(true);
    modal::poll(
        [=] {
            if (!*alive)
                return true;
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !ready(dialog))
                return false;
            *alive = false;
            act(dialog);
            return true;
        },
        timeoutMs);
    return alive;
}

// The real alert box, answered with its OK button as soon as it shows.
class AnsweredAlerts : public FormsUserInterface {
public:
    void showAlert(const QString& message) override
    {
        alerts << message;
        whenModal<Form_Alert>([](Form_Alert*) { return true; },
                              [](Form_Alert* box) { modal::click(box, "lbl_ok"); });
        FormsUserInterface::showAlert(message);
    }
    QStringList alerts;
};

// Clicks a widget where the technician would: in its middle.
inline void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not shown";
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Types `text` on a real keyboard into `widget`, one key at a time; a
// character without a key of its own comes as its keyboard layout would send
// it: a key event that carries the character.
inline void typeOnKeyboard(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Clicks, on the open keypad, the key of each character of `text`, then
// Enter.
inline void typeOnKeypad(QWidget* dialog, const QString& text)
{
    auto* keypad = qobject_cast<Form_KeyInput*>(dialog);
    ASSERT_NE(keypad, nullptr) << "the keypad is not the open dialog";
    for (QChar c : text) {
        ClickLabel* key = nullptr;
        for (ClickLabel* k : keypad->lbl_Key)
            if (k->property("Tag").toString() == QString(c).toUpper())
                key = k;
        ASSERT_NE(key, nullptr) << "no key for " << QString(c).toStdString();
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    }
    modal::click(dialog, "lbl_Key_52");  // Enter
}

// A value read from the laboratory database.
inline QVariant stored(const QString& file, const QString& sql, const QVariantList& values = {})
{
    const auto rows = labdb::query(file, sql, values);
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

// Station and technician holding a rack, "" when nobody does.
inline QString holderOf(const QString& file, const QString& rackDesc)
{
    const auto rows = labdb::query(file, "SELECT curr_user, curr_station FROM rack WHERE rack_desc = ?1", {rackDesc});
    if (rows.isEmpty() || rows.first().value("curr_user").isNull())
        return QString();
    return rows.first().value("curr_station").toString() + "/" + rows.first().value("curr_user").toString();
}

// Racks held by `station`, by name.
inline QStringList racksHeldBy(const QString& file, const QString& station)
{
    QStringList names;
    for (const auto& row : labdb::query(file, "SELECT rack_desc FROM rack WHERE curr_station = ?1 ORDER BY rack_desc",
                                        {station}))
        names << row.value("rack_desc").toString();
    return names;
}

// The cell frame colour the screen's legend gives a ready sample.
inline RgbColor readyFrame(const QString& priority, int runNo)
{
    if (priority == "NORMAL" && runNo == 1)
        return {65, 203, 81};     // green
    if (priority == "RUSH")
        return {250, 79, 176};    // pink
    if (priority == "CRITICAL")
        return {255, 165, 0};     // orange
    if (priority == "URGENT")
        return {230, 0, 0};       // red
    return {249, 254, 101};       // yellow: a rerun
}
inline const RgbColor DoneFrame{187, 187, 187};

// The picture dialog of these roads: closed without pictures, so a sample
// that needs pictures is shown as it would be after an untaken dialog.
class ClosedPictureDialog : public PictureTaker {
public:
    QString showModal(QWidget*) override { return QString(); }
    void clearAction() override {}
};

// The program's seams are held by `seams`: whatever a test installs through
// it, and every form it loaded, is put back when the test ends, so a test
// resets nothing by hand.  The rack chooser's automatic choice comes at once.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("lab.sqlite");
        pictureDir = dir.filePath("pictures");
        ASSERT_TRUE(QDir().mkpath(pictureDir));
        connection = labdb::copyDatabase(demoLaboratory(), file);
        labdb::Faults::clear();
        labdb::clearStatementLog();
        seams.onEnd([] {
            labdb::Faults::clear();
            Form_Header::instance().hide();
        });
        writeSettings();
        ui::install(&screen);
        seams.recordExits();
        seams.employee() = Employee();
        seams.pictureTaker(&pictureDialog);
        app::installWorkingScreens();
    }

    static QString demoLaboratory()
    {
        return testsupport::laboratoryMadeOnce([](const QString& file) { labdb::createDemoDatabase(file); });
    }

    // Answers queued for dialogs that never came are dropped before the
    // seams put the forms back.
    void TearDown() override { dropPendingAnswers(); }

    virtual QByteArray extraSettings() const { return {}; }

    void writeSettings()
    {
        const QByteArray text = "[Settings]\nDb_Connection_String=" + connection.toUtf8() +
                                "\nDefault_Lab_Code=LAB1\nPicture_Folder=" + pictureDir.toUtf8() +
                                "/\nDebug_Login_Password=2468\n" + extraSettings();
        ASSERT_TRUE(seams.settings(text));
    }

    static Form_Login& login() { return Form_Login::instance(); }

    // The station chooser: button 0 the visual station, 1 the water station.
    void chooseStation(int button)
    {
        modal::answerWithClick(button == 0 ? "cmd_screen_0" : "cmd_screen_1");
        ASSERT_TRUE(login().Form_Load());
        ASSERT_TRUE(login().isVisible());
    }

    // "Login", the password on the keypad's keys, Enter.
    void logIn(const QString& password)
    {
        modal::whenShown([password](QWidget* dialog) { typeOnKeypad(dialog, password); });
        click(login().cmd_Login);
    }

    // The lock icon of the header bar.
    void lock() { click(Form_Header::instance().img_Login); }

    static Form_Rack& rackScreen() { return Form_Rack::instance(); }

    // Clicks the lab number of the cell at `index` (0-based).
    void openCell(int index) { click(rackScreen().lbl_sample[index]); }

    // Answers the next yes/no box with "lbl_Yes", "lbl_No" or "lbl_Exit".
    void answerQuestion(const char* answer)
    {
        pending << whenModal<Form_AlertYesNo>([](Form_AlertYesNo*) { return true; },
                                              [answer](Form_AlertYesNo* box) { modal::click(box, answer); });
    }

    // The rack chooser's face (it shows it when the technician is to
    // choose): each digit of `labNumber` on its keys, then Go; should the
    // face still show after that, its exit.
    void searchLabNumber(const QString& labNumber)
    {
        pending << whenModal<Form_Search>([](Form_Search* f) { return f->isShowingFace(); },
                                          [labNumber](Form_Search* face) {
                                              for (QChar digit : labNumber)
                                                  modal::click(face, QStringLiteral("lbl_no_%1").arg(digit).toLatin1().constData());
                                              modal::click(face, "lbl_Go");
                                              if (Form_Search::isLoaded() && face->isVisible() && face->isShowingFace())
                                                  modal::click(face, "lbl_exit");
                                          });
    }

    // The rack chooser's face: the listed rack `name`, then "get rack".
    void pickRack(const QString& name)
    {
        pending << whenModal<Form_Search>([](Form_Search* f) { return f->isShowingFace(); },
                                          [name](Form_Search* face) {
                                              auto* list = face->findChild<QListWidget*>("lst_os");
                                              const auto rows = list->findItems(name, Qt::MatchExactly);
                                              if (!rows.isEmpty())
                                                  list->setCurrentItem(rows.first());
                                              modal::click(face, "lbl_getRack");
                                          });
    }

    // Should the chooser show its face (it could not choose by itself),
    // leaves it through its exit.
    void leaveChooserIfShown()
    {
        pending << whenModal<Form_Search>([](Form_Search* f) { return f->isShowingFace(); },
                                          [](Form_Search* face) { modal::click(face, "lbl_exit"); });
    }

    // Drops every answer queued for a dialog that did not come.
    void dropPendingAnswers()
    {
        for (const auto& alive : pending)
            *alive = false;
        pending.clear();
    }

    // Item k (1-based) of the current rack and its screening record.
    static RackPositions& position(int k) { return Curr_Rack().Pos(k); }
    static Screen& record(int k) { return *Curr_Rack().Pos(k).screen(); }

    // Cells (0-based) of the current rack whose sample waits at this station.
    static QList<int> readyCells()
    {
        QList<int> cells;
        for (int i = 0; i < 20 && i < Curr_Rack().Pos.Count(); ++i)
            if (position(i + 1).Status == "READY")
                cells << i;
        return cells;
    }

    QString labIdOfCell(int index) const { return Curr_Rack().Pos(index + 1).Lab_Id.trimmed(); }

    QVariant stored(const QString& sql, const QVariantList& values = {}) const
    {
        return road::stored(file, sql, values);
    }

    // The doubles installed through the seams come before them, so they are
    // still there while the seams are put back.
    ClosedPictureDialog pictureDialog;
    AnsweredAlerts screen;
    QList<std::shared_ptr<bool>> pending;
    FormSeams seams;
    QTemporaryDir& dir = seams.dir;
    QList<int>& exits = seams.exits;
    QString file, pictureDir, connection;
};

}  // namespace road
