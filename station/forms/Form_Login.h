#pragma once
// The start-up form: shows the station chooser, then covers the screen in
// black with the splash picture and its "Login" and "Exit" buttons.  It logs
// technicians in, locks the station and ends the program.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include "station/employee.h"

class QLabel;
class QPushButton;

class Form_Login : public QWidget {
    Q_OBJECT
public:
    static Form_Login& instance();

    // The station kind chosen at start.
    QString UserStation;
    // Result of the last login attempt: -1 success, 0 failure.
    qint16 intInput = 0;

    QLabel* img_Login_ = nullptr;
    QPushButton* cmd_Login = nullptr;
    QPushButton* cmd_Exit = nullptr;

    // Start-up: the station chooser, the shared state, the login screen.
    // Returns false when the program was ended (no station chosen, settings
    // missing); otherwise the login screen is shown.
    bool Form_Load();

    void cmd_Login_Click();
    void cmd_Exit_Click();
    // Ends the program at once, without any further handler.
    void App_Exit();

    // Locks the station: the working screens' places are remembered, the
    // login screen covers everything and the working screens hide.
    void showSplash();
    // Puts the working screens back where a lock found them (nothing before
    // the first lock).
    void reAlign_Forms();

    // Working screens.  The starter runs once, at the first successful login,
    // and brings up the rack screen and the test screen.  Without one the
    // header bar alone is shown.
    static void setWorkingScreensStarter(std::function<void()> starter);
    // What the working screens settle before the program ends through
    // "Exit" (the rack screen: its unsaved ratings and its held rack).  It
    // answers false to keep the login screen.  Runs only once the working
    // screens have started.
    static void setEndingCheck(std::function<bool()> check);
    // The technician logged in when the station was last locked: the one
    // whose ratings the hidden screens hold, whoever tried a password since.
    const Employee& lockedBy() const { return lockedBy_; }
    // The screens that the lock hides and a later login shows again, in
    // this order (the header bar is registered at the first login).  A screen
    // that is destroyed drops out by itself.
    void registerWorkingScreen(QWidget* screen);
    bool workingScreensStarted() const { return started_; }
    bool placesRemembered() const { return placesRemembered_; }

    // Top of the "Login" and "Exit" buttons: the splash picture's top line,
    // but never above the screen's top edge, so that a screen lower than the
    // picture still shows the buttons.
    static int buttonTop(int pictureTop);

    // Covers the screen: geometry of the screen first, then full screen.
    static void showCoveringScreen(QWidget* window);

    // Forgets the login state (tests).
    void resetForTests();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Form_Login();
    // The splash picture, drawn at the first show.
    void drawSplash();
    // Where the working screens start, at the first successful login.
    void startWorkingScreens();
    void Enter_Hibernation();
    void placeLoginScreen();

    struct WorkingScreen {
        QPointer<QWidget> window;
        QPoint place;
    };
    QList<WorkingScreen> screens_;
    bool placesRemembered_ = false;
    bool started_ = false;
    Employee lockedBy_;
};
