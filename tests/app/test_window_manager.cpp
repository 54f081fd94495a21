// The working screens under a real window manager: the program on its own X
// server (Xvfb) with openbox, driven with X's own mouse (xdotool) and looked
// at through the window manager's properties (xprop).  The header bar and
// the test screen are owned by the rack screen, so a click on the
// full-screen rack screen leaves them above it, and minimising the rack
// screen minimises them too.  The camera dialogs ask the window manager for
// the same frame as the station chooser.
//
// The program re-runs itself under xvfb-run and starts openbox before its
// first window; without those tools the test is skipped (the project's
// scripts install them).
#include "roadFixture.h"
#include "camera/cameraBackEnd.h"
#include "screening/forms/Form_CamConfig.h"
#include "screening/forms/Form_Pictures.h"
#include "station/forms/guardedApplication.h"
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace road;
using commonModule::Curr_Pos;
using modal::waitFor;

namespace {

const char* const Tools[] = {"xvfb-run", "Xvfb", "xauth", "openbox", "xdotool", "xprop", "import"};
QStringList missingTools;

QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

WId windowId(const QString& text)
{
    bool ok = false;
    const WId id = text.trimmed().toULongLong(&ok, 16);
    return ok ? id : 0;
}

// The managed windows, bottom to top, as the window manager stacks them.
QList<WId> stacking()
{
    const QString text = output("xprop", {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
    QList<WId> ids;
    static const QRegularExpression hex("0x[0-9a-fA-F]+");
    for (auto it = hex.globalMatch(text); it.hasNext();)
        ids << windowId(it.next().captured().mid(2));
    return ids;
}

// The window a window is transient for (its owner), 0 for none.
WId transientFor(WId window)
{
    const QString text = output("xprop", {"-id", QString::number(window), "-notype", "WM_TRANSIENT_FOR"});
    static const QRegularExpression hex("0x([0-9a-fA-F]+)");
    const auto match = hex.match(text);
    return match.hasMatch() ? windowId(match.captured(1)) : 0;
}

// "Normal", "Iconic" or "Withdrawn".
QString windowState(WId window)
{
    const QString text = output("xprop", {"-id", QString::number(window), "-notype", "WM_STATE"});
    static const QRegularExpression state("window state: (\\w+)");
    const auto match = state.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}


// Clicks the middle of `widget` with X's own mouse.
void clickThroughX(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    output("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// What the window manager shows of the three screens, for a failure.
std::string seen(WId rack, WId header, WId test)
{
    QStringList managed;
    for (WId id : stacking())
        managed << QString::number(id, 16);
    return QString("managed, bottom to top: %1; rack %2 %3, header %4 %5, test %6 %7")
        .arg(managed.join(' '))
        .arg(rack, 0, 16).arg(windowState(rack))
        .arg(header, 0, 16).arg(windowState(header))
        .arg(test, 0, 16).arg(windowState(test))
        .toStdString();
}

class WindowManager : public RoadTest {};

TEST_F(WindowManager, HeaderBarAndTestScreenStayAboveTheRackScreenAndMinimiseWithIt)
{
    if (!missingTools.isEmpty())
        GTEST_SKIP() << "not installed: " << missingTools.join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseStation(0));
    ASSERT_NO_FATAL_FAILURE(logIn("2468"));
    Form_Rack& rack = rackScreen();
    Form_Header& header = Form_Header::instance();
    Form_Test& test = Form_Test::instance();
    const WId r = rack.winId(), h = header.winId(), t = test.winId();
    auto allManaged = [&] {
        const QList<WId> managed = stacking();
        return managed.contains(r) && managed.contains(h) && managed.contains(t);
    };
    ASSERT_TRUE(waitFor(allManaged)) << "the window manager never managed the three screens; " << seen(r, h, t);

    // Owned: the window manager knows the rack screen as their owner.
    EXPECT_EQ(transientFor(h), r);
    EXPECT_EQ(transientFor(t), r);

    // The technician clicks a cell, through X: the window manager raises
    // the clicked rack screen; the owned screens stay above it.  Again
    // after a lock and the next login, which show the screens anew.
    const QList<int> ready = readyCells();
    ASSERT_GE(ready.size(), 2);
    auto clickCellAndLook = [&](int cell, const char* when) {
        clickThroughX(rack.lbl_sample[cell]);
        ASSERT_TRUE(waitFor([&] { return Curr_Pos == cell; })) << when << ": the click did not open the cell";
        QTest::qWait(300);
        const QList<WId> order = stacking();
        EXPECT_GT(order.indexOf(h), order.indexOf(r)) << when << ": the header bar went under the rack screen";
        EXPECT_GT(order.indexOf(t), order.indexOf(r)) << when << ": the test screen went under the rack screen";
    };
    ASSERT_NO_FATAL_FAILURE(clickCellAndLook(ready[0], "first login"));
    lock();
    ASSERT_TRUE(waitFor([&] { return windowState(r) != "Normal" && windowState(h) != "Normal"; })) << seen(r, h, t);
    ASSERT_NO_FATAL_FAILURE(logIn("1357"));
    ASSERT_TRUE(waitFor(allManaged)) << "the screens did not come back after the login; " << seen(r, h, t);
    EXPECT_EQ(transientFor(h), r);
    EXPECT_EQ(transientFor(t), r);
    ASSERT_NO_FATAL_FAILURE(clickCellAndLook(ready[1], "after a lock"));

    // Minimised with their owner.
    output("xdotool", {"windowminimize", QString::number(r)});
    EXPECT_TRUE(waitFor([&] {
        return windowState(r) == "Iconic" && windowState(h) == "Iconic" && windowState(t) == "Iconic";
    })) << "rack " << windowState(r).toStdString() << ", header " << windowState(h).toStdString() << ", test "
        << windowState(t).toStdString();
}

// What the screen shows, as another program reads it from the X server.  A
// look through the program's own connection would first send the server
// what the program has painted but still holds back.
QImage screenShot()
{
    QProcess import;
    import.start("import", {"-window", "root", "png:-"});
    if (!import.waitForFinished(20000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `widget` the screen shows otherwise than the widget
// paints itself now.
int pixelsNotOnScreen(QWidget* widget, const QImage& screen)
{
    QWidget* window = widget->window();
    const QImage painted = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    if (shown.size() != painted.size())
        return widget->width() * widget->height();
    int differ = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differ += painted.pixel(x, y) != shown.pixel(x, y);
    return differ;
}

// The navigation button that moves to another rack: "NEXT", else "PREV".
ClickLabel* anotherRackButton(Form_Rack& rack)
{
    return rack.bttn_Nav[1]->isVisible() ? rack.bttn_Nav[1] : rack.bttn_Nav[0];
}

// The water station with the first rack loaded and a sample opened through
// X; the three screens managed by the window manager.
class WaitingScreens : public WindowManager {
protected:
    void openFirstSample()
    {
        ASSERT_NO_FATAL_FAILURE(chooseStation(1));
        ASSERT_NO_FATAL_FAILURE(logIn("2468"));
        Form_Rack& rack = rackScreen();
        const WId r = rack.winId(), h = Form_Header::instance().winId(), t = Form_Test::instance().winId();
        ASSERT_TRUE(waitFor([&] {
            const QList<WId> managed = stacking();
            return managed.contains(r) && managed.contains(h) && managed.contains(t);
        })) << seen(r, h, t);
        ready = readyCells();
        ASSERT_GE(ready.size(), 2);
        ASSERT_TRUE(anotherRackButton(rack)->isVisible()) << "the demo station lists a single rack";
        clickThroughX(rack.lbl_sample[ready[0]]);
        ASSERT_TRUE(waitFor([&] { return Curr_Pos == ready[0]; })) << "the click did not open the cell";
        QTest::qWait(300);
    }

    QList<int> ready;
};

// While the database takes its time over a statement, the status line shows
// on the screen what the program is doing, not only once the wait is over.
struct WaitCase {
    const char* name;
    bool save;              // the save image; otherwise the move to another rack
    const char* question;   // the answer to the save question, when it is asked
    const char* statement;  // the statement the database takes its time over
    const char* progress;   // what the status line is to show meanwhile
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class ProgressWhileWaiting : public WaitingScreens, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ProgressWhileWaiting, IsOnTheScreenDuringTheWait)
{
    if (!missingTools.isEmpty())
        GTEST_SKIP() << "not installed: " << missingTools.join(", ").toStdString();
    const WaitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openFirstSample());
    Form_Rack& rack = rackScreen();
    QLabel* status = Form_Header::instance().lbl_Status;

    bool held = false;
    QString text;
    int notShown = -1;
    QImage shot;
    labdb::Faults::holdNext(c.statement, [&](const QString&) {
        held = true;
        text = status->text();
        shot = screenShot();
        notShown = pixelsNotOnScreen(status, shot);
    });
    if (c.question)
        answerQuestion(c.question);
    clickThroughX(c.save ? rack.img_save : anotherRackButton(rack));
    ASSERT_TRUE(waitFor([&] { return held; })) << "the statement was not sent";
    EXPECT_EQ(text, c.progress);
    EXPECT_EQ(notShown, 0) << "the status line on the screen is not what the program painted; screen in "
                           << (shot.save(dir.filePath("screen.png")) ? dir.filePath("screen.png").toStdString() : "");
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ProgressWhileWaiting,
    ::testing::Values(WaitCase{"SaveImage", true, nullptr, "tgrp_Spat_upd", "saving results"},
                      WaitCase{"ReleaseBeforeTheNextRack", false, "lbl_No", "@action = 'PUT'", "retrieving rack information"},
                      WaitCase{"SaveQuestionAnsweredYes", false, "lbl_Yes", "tgrp_Spat_upd", "saving results"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks and keys given to the screens while the program waits for the
// database start nothing: not while the work they interrupted goes on, nor
// once it is over.  Here the release of the rack waits while the technician
// clicks another sample and the save image and types "y"; the save question
// that follows is asked about the sample that was open, with nothing saved,
// the "y" does not answer it, and once on the next rack no sample is open.
TEST_F(WaitingScreens, ClicksAndKeysDuringAWaitStartNothing)
{
    if (!missingTools.isEmpty())
        GTEST_SKIP() << "not installed: " << missingTools.join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(openFirstSample());
    Form_Rack& rack = rackScreen();
    const QString firstRack = Curr_Rack().Rack_Desc;
    bool held = false;
    labdb::Faults::holdNext("@action = 'PUT'", [&](const QString&) {
        held = true;
        clickThroughX(rack.lbl_sample[ready[1]]);
        clickThroughX(rack.img_save);
        output("xdotool", {"key", "y"});
        // The database is still busy: X hands the program the clicks and
        // the key meanwhile.
        QTest::qSleep(300);
    });
    int openAtQuestion = -2;
    qsizetype savesAtQuestion = -1;
    pending << road::whenModal<Form_AlertYesNo>([](Form_AlertYesNo*) { return true; },
                                                [&](Form_AlertYesNo* box) {
                                                    openAtQuestion = Curr_Pos;
                                                    savesAtQuestion = labdb::statementLog()
                                                                          .filter("tgrp_Spat_upd")
                                                                          .size();
                                                    modal::click(box, "lbl_No");
                                                });
    clickThroughX(anotherRackButton(rack));
    ASSERT_TRUE(waitFor([&] { return held && openAtQuestion != -2; })) << "the save question was not asked";
    EXPECT_EQ(openAtQuestion, ready[0]);
    EXPECT_EQ(savesAtQuestion, 0);
    ASSERT_TRUE(waitFor([&] { return Curr_Rack().Rack_Desc != firstRack; })) << "the next rack did not come";
    QTest::qWait(500);
    EXPECT_EQ(labdb::statementLog().filter("tgrp_Spat_upd").size(), 0);
    EXPECT_EQ(Curr_Pos, -1);
}

// What a window asks of the window manager: its Motif hints (which frame
// functions it offers: close, minimise, maximise, ...) and its size hints'
// smallest and largest size.
struct FrameHints {
    QString motif, smallest, largest;
};

FrameHints frameHints(WId window)
{
    const QString text = output("xprop", {"-id", QString::number(window), "-notype", "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS"});
    static const QRegularExpression motif("_MOTIF_WM_HINTS = ([^\\n]*)");
    static const QRegularExpression smallest("minimum size: ([^\\n]*)");
    static const QRegularExpression largest("maximum size: ([^\\n]*)");
    return {motif.match(text).captured(1), smallest.match(text).captured(1), largest.match(text).captured(1)};
}

// Each dialog shown, as the window manager sees it; hidden again.
FrameHints shownHints(QWidget& dialog)
{
    dialog.show();
    const WId id = dialog.winId();
    waitFor([id] { return stacking().contains(id); });
    const FrameHints hints = frameHints(id);
    dialog.hide();
    return hints;
}

// The camera dialogs are fixed dialogs like the station chooser: one size,
// and of the frame's buttons only the close button.  A window that names no
// frame functions gets every one of them, minimise and maximise included.
TEST_F(WindowManager, CameraDialogsAreFixedDialogsLikeTheStationChooser)
{
    if (!missingTools.isEmpty())
        GTEST_SKIP() << "not installed: " << missingTools.join(", ").toStdString();
    const FrameHints chooser = shownHints(Form_Enter::instance());
    ASSERT_FALSE(chooser.motif.isEmpty());
    const std::pair<const char*, QWidget*> dialogs[] = {{"camera set-up", &Form_CamConfig::instance()},
                                                        {"picture dialog", &Form_Pictures::instance()}};
    for (const auto& [name, dialog] : dialogs) {
        const FrameHints hints = shownHints(*dialog);
        EXPECT_EQ(hints.motif, chooser.motif) << name;
        EXPECT_FALSE(hints.smallest.isEmpty()) << name;
        EXPECT_EQ(hints.smallest, hints.largest) << name;
    }
}

// Starts `argv` in the background; 0 when it could not be started.
pid_t spawn(std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        return 0;
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* const Inside = "BENCH_WINDOW_MANAGER_DISPLAY";
    pid_t windowManager = 0;
    if (!qEnvironmentVariableIsSet(Inside)) {
        for (const char* tool : Tools)
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missingTools << QString::fromLatin1(tool);
        if (missingTools.isEmpty()) {
            // Again, on an X server of its own.  A sanitized build ignores
            // leaks of the desktop libraries an X display brings in.
            qputenv(Inside, "1");
            QByteArray leakOptions = qgetenv("LSAN_OPTIONS");
            if (!leakOptions.isEmpty())
                leakOptions += ':';
            qputenv("LSAN_OPTIONS", leakOptions + "print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS);
            std::vector<const char*> again{"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", argv[0]};
            for (int i = 1; i < argc; ++i)
                again.push_back(argv[i]);
            again.push_back(nullptr);
            execvp(again[0], const_cast<char* const*>(again.data()));
            perror("xvfb-run");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        windowManager = spawn({"openbox", "--sm-disable"});
        // The window manager is running once it has marked the root window.
        QElapsedTimer clock;
        clock.start();
        while (!output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) {
            if (clock.elapsed() > 10000) {
                fprintf(stderr, "openbox did not start\n");
                return 1;
            }
            usleep(50000);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int status = 0;
    {
        GuardedApplication app(argc, argv);
        camera::use(camera::Kind::Synthetic);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (windowManager > 0) {
        kill(windowManager, SIGTERM);
        waitpid(windowManager, nullptr, 0);
    }
    return status;
}
