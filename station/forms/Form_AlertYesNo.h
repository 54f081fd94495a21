#pragma once
// The yes/no box: a borderless picture with Yes, No and a closing mark drawn
// in; transparent labels over them take the clicks.  Alt+Y, Alt+N and Alt+O
// answer as the clicks do.
#include <QDialog>
#include <QString>

class ClickLabel;
class QLabel;

class Form_AlertYesNo : public QDialog {
    Q_OBJECT
public:
    // The one yes/no box.  Its public variables keep their values between
    // showings.
    static Form_AlertYesNo& instance();

    // Answers, the codes of the system message box.
    static constexpr qint16 Answer_Yes = 6;
    static constexpr qint16 Answer_No = 7;
    static constexpr qint16 Answer_Cancel = 2;

    QString Message;        // the question
    qint16 Align = 0;       // 0 left, 1 right, 2 centred
    qint16 iFontSize = 0;   // points; 0 means 14
    qint16 intInput = 0;    // out: 6 yes, 7 no, 2 cancel

    // Shows the box modally, centred on the screen; returns intInput.
    int exec() override;
    // Shows the box modally owned by `owner` (may be null); returns intInput.
    int showModal(QWidget* owner);
    // Closed by the window system rather than by an answer: cancel.
    void reject() override;

    QLabel* lbl_Message = nullptr;
    ClickLabel* lbl_Yes = nullptr;
    ClickLabel* lbl_No = nullptr;
    ClickLabel* lbl_Exit = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form_AlertYesNo();
    void Form_Load();
    void answer(qint16 code);
};
