#include "station/forms/Form_Login.h"
#include "station/forms/Form_Enter.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_KeyInput.h"
#include "station/commonModule.h"
#include "db/dbModule.h"
#include "station/employee.h"
#include "station/forms/formatLabel.h"
#include "station/guard.h"
#include "station/installSettings.h"
#include "station/forms/pictures.h"
#include "station/programExit.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
std::function<void()>& workingScreensStarter()
{
    static std::function<void()> starter;
    return starter;
}

// Design, twips.
constexpr int Splash_Width = 19200, Splash_Height = 13050;
constexpr int Button_Width = 1695, Button_Height = 735;
constexpr int Login_Left = 240, Exit_Left = 2280;

const QString Invalid_Login = QStringLiteral("Invalid login provided, please try again.");
// A password query that timed out on every execution: the password was
// never checked, so it must not be called invalid.
const QString Unanswered_Login =
    QStringLiteral("The laboratory database did not answer, so the password could not be checked. "
                   "Please try again.");
}  // namespace

Form_Login& Form_Login::instance()
{
    static LoadedForm<Form_Login> loaded;
    return loaded.instance([] { return new Form_Login(); });
}

void Form_Login::setWorkingScreensStarter(std::function<void()> starter)
{
    workingScreensStarter() = std::move(starter);
}

namespace {
std::function<bool()>& endingCheck()
{
    static std::function<bool()> check;
    return check;
}
}  // namespace

void Form_Login::setEndingCheck(std::function<bool()> check) { endingCheck() = std::move(check); }

Form_Login::Form_Login() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Login"));
    setAutoFillBackground(true);

    img_Login_ = new QLabel(this);
    img_Login_->setObjectName(QStringLiteral("img_Login_"));
    const QRect splash = twips::rect(0, 0, Splash_Width, Splash_Height);
    img_Login_->setGeometry(splash);
    // The picture itself is drawn when the login screen is first shown: the
    // form is made before the station chooser, which does not need it, and
    // drawing 1280 x 870 pixels of it was most of the wait for the chooser.
    img_Login_->setScaledContents(true);

    const QString face = QStringLiteral("QPushButton { background: rgb(128, 128, 128); border: 1px solid rgb(64, 64, 64); }"
                                        "QPushButton:pressed { background: rgb(100, 100, 100); }");
    cmd_Login = new QPushButton(QStringLiteral("Login"), this);
    cmd_Login->setObjectName(QStringLiteral("cmd_Login"));
    cmd_Exit = new QPushButton(QStringLiteral("Exit"), this);
    cmd_Exit->setObjectName(QStringLiteral("cmd_Exit"));
    for (QPushButton* button : {cmd_Login, cmd_Exit}) {
        button->setStyleSheet(face);
        button->setAutoDefault(false);
    }
    cmd_Login->setGeometry(twips::rect(Login_Left, 0, Button_Width, Button_Height));
    cmd_Exit->setGeometry(twips::rect(Exit_Left, 0, Button_Width, Button_Height));
    setTabOrder(cmd_Login, cmd_Exit);
    connect(cmd_Login, &QPushButton::clicked, this, [this] { cmd_Login_Click(); });
    connect(cmd_Exit, &QPushButton::clicked, this, [this] { cmd_Exit_Click(); });
}

bool Form_Login::Form_Load()
{
    // The station chooser comes first.
    Form_Enter& chooser = Form_Enter::instance();
    chooser.exec();
    UserStation = chooser.action;
    Form_Enter::unload();
    // Left without a station: the program ends before anything else.
    if (UserStation.isEmpty() || UserStation == QLatin1String("EXIT")) {
        station::exitProgram(0);
        return false;
    }
    // The chosen station, and the database every statement goes to.
    commonModule::Station_Kind = UserStation;
    try {
        dbModule::Connection_String = installSettings::required(installSettings::Db_Connection_String);
    } catch (const installSettings::SettingsError& e) {
        // Without the database there is nothing the station can do: say which
        // file and setting are missing, then end.
        commonModule::Init_Colors();
        QString message = e.text;
        const QLatin1String setting(installSettings::Db_Connection_String);
        if (!message.contains(setting))
            message += QStringLiteral("\r\n") + setting + QStringLiteral(" is needed to start.");
        commonModule::Show_Alert(message);
        station::exitProgram(1);
        return false;
    }
    commonModule::Init_Colors();
    commonModule::Debug_Mode = false;
    // The login screen covers the screen and waits for a login.
    placeLoginScreen();
    showCoveringScreen(this);
    return true;
}

void Form_Login::placeLoginScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    setGeometry(area);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    const QSize picture = img_Login_->size();
    const int top = area.height() / 2 - picture.height() / 2;
    const int left = area.width() / 2 - picture.width() / 2;
    img_Login_->move(left, top);
    // Both buttons on the picture's top line, near the screen's left edge
    // wherever the picture stands.
    cmd_Login->move(twips::toPixelsX(Login_Left), buttonTop(top));
    cmd_Exit->move(cmd_Exit->x(), cmd_Login->y());
    cmd_Exit->raise();
    cmd_Login->raise();

    using commonModule::Format_Label;
    Format_Label(cmd_Exit, cmd_Exit->text(), QStringLiteral("Eurostile"), 16, true, commonModule::Color_Amber);
    Format_Label(cmd_Login, cmd_Login->text(), QStringLiteral("Eurostile"), 16, true, commonModule::Color_Amber);
}

void Form_Login::showEvent(QShowEvent* event)
{
    drawSplash();
    QWidget::showEvent(event);
}

void Form_Login::drawSplash()
{
    if (img_Login_->pixmap().isNull())
        img_Login_->setPixmap(pictures::render(QStringLiteral(":/images/station/splash.svg"), QSize(1280, 870)));
}

int Form_Login::buttonTop(int pictureTop) { return std::max(0, pictureTop); }

void Form_Login::showCoveringScreen(QWidget* window)
{
    // Without a window manager a full-screen request alone leaves the window
    // at its old size: give it the screen's geometry first.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->geometry());
    window->showFullScreen();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window->raise();
        window->activateWindow();
    }
}

void Form_Login::cmd_Login_Click()
{
    guard::run([this] {
        // The password: typed on the keypad, or in debug mode taken from the
        // settings.
        QString password;
        if (commonModule::Debug_Mode) {
            password = installSettings::value(installSettings::Debug_Login_Password);
        } else {
            Form_KeyInput& keypad = Form_KeyInput::instance();
            keypad.setPasswordChar(QLatin1Char('*'));
            keypad.lbl_desc->setText(QStringLiteral("Enter Password"));
            keypad.showModal(this);
            password = keypad.UserInput;
            Form_KeyInput::unload();
            if (password.trimmed().isEmpty())
                return;
        }
        // The database checks it and names the technician.
        const Employee::LoginAnswer answer = Curr_Employee().Check_Login(password);
        const bool known = answer == Employee::LoginAnswer::Known;
        intInput = known ? -1 : 0;
        Form_Header::instance().showUser();
        if (!known) {
            // The login screen stays, and so do the hidden working screens.
            commonModule::Show_Alert(answer == Employee::LoginAnswer::NoAnswer ? Unanswered_Login : Invalid_Login);
            return;
        }
        // In: the working screens show where they were left, or start.
        hide();
        reAlign_Forms();
        if (!started_) {
            startWorkingScreens();
            return;
        }
        // Owners first: a window manager takes a window as owned only when
        // its owner is on the screen before it.
        for (bool owned : {false, true})
            for (const WorkingScreen& screen : std::as_const(screens_))
                if (screen.window && (screen.window->parentWidget() != nullptr) == owned)
                    screen.window->show();
    });
}

void Form_Login::startWorkingScreens()
{
    // The working screens start here, once, at the first successful login.
    // The header bar is one of them whoever shows it.
    started_ = true;
    registerWorkingScreen(&Form_Header::instance());
    if (workingScreensStarter()) {
        workingScreensStarter()();
        return;
    }
    // No rack screen yet: the header bar alone, with the station it serves.
    Curr_Employee().Station = UserStation;
    Form_Header& header = Form_Header::instance();
    header.showStation();
    header.show();
}

void Form_Login::registerWorkingScreen(QWidget* screen)
{
    if (!screen)
        return;
    for (const WorkingScreen& known : std::as_const(screens_))
        if (known.window == screen)
            return;
    screens_.append({screen, screen->pos()});
}

void Form_Login::cmd_Exit_Click()
{
    // A locked station still holds its rack and perhaps ratings not yet
    // saved: the working screens settle them first, or the next technician
    // finds the rack held for ever and the ratings lost.
    if (started_ && endingCheck()) {
        bool end = false;
        guard::run([&] { end = endingCheck()(); });
        if (!end)
            return;
    }
    App_Exit();
}

void Form_Login::App_Exit() { station::exitProgram(0); }

void Form_Login::showSplash() { Enter_Hibernation(); }

void Form_Login::Enter_Hibernation()
{
    // The technician whose work the hidden screens hold.
    lockedBy_ = Curr_Employee();
    // Remember where the working screens are.
    for (WorkingScreen& screen : screens_)
        if (screen.window)
            screen.place = screen.window->pos();
    placesRemembered_ = true;
    // The login screen covers everything.
    showCoveringScreen(this);
    // The working screens hide; nothing is released or saved.
    for (const WorkingScreen& screen : std::as_const(screens_))
        if (screen.window)
            screen.window->hide();
}

void Form_Login::reAlign_Forms()
{
    if (!placesRemembered_)
        return;
    for (const WorkingScreen& screen : std::as_const(screens_))
        if (screen.window)
            screen.window->move(screen.place);
}

void Form_Login::resetForTests()
{
    for (const WorkingScreen& screen : std::as_const(screens_))
        if (screen.window)
            screen.window->hide();
    screens_.clear();
    placesRemembered_ = false;
    started_ = false;
    lockedBy_ = Employee();
    intInput = 0;
    UserStation.clear();
    hide();
}
