#pragma once
// The alert box: a borderless picture of a message box with its OK button
// drawn in; a transparent label over the painted button takes the click.
#include <QDialog>
#include <QString>

class ClickLabel;
class QLabel;
class QScrollArea;

class Form_Alert : public QDialog {
    Q_OBJECT
public:
    // The one alert box, loaded at first use.
    static Form_Alert& instance();
    // Unloads the box; the next instance() loads it afresh.
    static void unload();
    static bool isLoaded();
    // Sets the message, shows the box modally and unloads it.  An alert that
    // comes up while another is open gets a box of its own, so the first one
    // is neither changed nor unloaded under its technician.
    static void showMessage(const QString& message);

    // Input: the message, shown unchanged (line breaks included).
    QString Message;

    // Shows the box modally, centred on the screen; returns when it closed.
    int exec() override;

    QLabel* lbl_Message = nullptr;
    ClickLabel* lbl_ok = nullptr;
    // Holds the message label when even a box as large as the screen cannot
    // show it whole; hidden otherwise.
    QScrollArea* scr_Message = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Form_Alert();
    void Form_Load();
    // A message that does not fit the label's design area grows the box, up
    // to the screen's available size; beyond that the message scrolls.
    void fitMessage();
    QSize grown_;   // pixels added to the design size
};
