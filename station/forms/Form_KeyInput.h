#pragma once
// The on-screen keypad: a borderless keyboard picture with transparent key
// areas over the painted keys.  A real keyboard also types into it.
#include <QDialog>
#include <QString>

class ClickLabel;
class QLabel;
class QLineEdit;

class Form_KeyInput : public QDialog {
    Q_OBJECT
public:
    // The keypad, loaded at first use (its load settings are in place before
    // the caller sets the prompt and the password character).
    static Form_KeyInput& instance();
    // Unloads it: the next showing starts with an empty text and caps off.
    static void unload();

    static constexpr int Key_Count = 53;

    bool isEntered = false;  // closed with Enter
    QString UserInput;       // the text when closed with Enter, else empty

    QLabel* img_KeyPad = nullptr;
    QLineEdit* txt_Input = nullptr;
    QLabel* lbl_desc = nullptr;     // the prompt
    QLabel* lbl_CAPS = nullptr;     // its "Tag" property is "ON" or "OFF"
    // The key areas; object names "lbl_Key_0" ... "lbl_Key_52", tag in the
    // "Tag" property.
    ClickLabel* lbl_Key[Key_Count] = {};

    // Typed characters show as `character` (the login uses "*").
    void setPasswordChar(QChar character);

    // Shows the keypad modally, centred on its owner (or the screen).
    int exec() override;
    int showModal(QWidget* owner);
    void lbl_Key_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form_KeyInput();
    void Form_Load();
    void accept_();
    void cancel_();
};
