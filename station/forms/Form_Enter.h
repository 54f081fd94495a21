#pragma once
// The station chooser shown at every start: the visual station, the water
// station, or leaving.
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

class Form_Enter : public QDialog {
    Q_OBJECT
public:
    static Form_Enter& instance();
    static void unload();
    // The program's title: the chooser's caption, and the title of the
    // program's own message boxes.
    static QString applicationTitle();

    // The camera set-up dialog shown before the visual station is taken:
    // `show` runs it modally over `owner` and returns its action ("COLOR",
    // "BOTTOM", or "EXIT" for Cancel); `unload` lets it and its cameras go.
    struct CameraSetup {
        std::function<QString(QWidget* owner)> show;
        std::function<void()> unload;
    };
    static void setCameraSetup(CameraSetup setup);

    // Out: "VISUAL", "SPAT", "EXIT", or empty when closed without a choice.
    QString action;

    QPushButton* cmd_screen[3] = {};

    int exec() override;
    void cmd_screen_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form_Enter();
    // Where the camera set-up dialog runs; its action.
    QString runCameraSetup();
};
