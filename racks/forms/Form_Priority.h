#pragma once
// The priority chooser: a borderless face with the word "PRIORITY" and five
// boxes (default, rush, critical, urgent, retest) and a close box; the
// captionless labels over the boxes take the clicks.  No screen opens it.
#include <QDialog>
#include <QString>
#include <array>

class ClickLabel;

template <class Form>
class LoadedForm;

class Form_Priority : public QDialog {
    Q_OBJECT
public:
    // The one chooser, loaded at first use.
    static Form_Priority& instance();
    static bool isLoaded();
    // Unloads the chooser: its place is kept for the next load.
    static void unload();

    QString strPriority;        // the current pick: a tag or empty
    QString strPriority_desc;   // the description of the pick
    bool bSelected = false;     // an option was picked
    // Where the dialog stands, in twips; 0 until it was first closed.
    static qint16 intPriorityWin_Left;
    static qint16 intPriorityWin_Top;

    std::array<ClickLabel*, 5> lbl_opt{};
    ClickLabel* lbl_exit = nullptr;

    void lbl_opt_Click(int Index);
    void lbl_exit_Click();
    // A title, a line break (CR LF) and an explanation for a priority code,
    // compared with case and blanks counting.
    static QString Describe_Priority(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form_Priority();
    ~Form_Priority() override;
    friend class LoadedForm<Form_Priority>;  // the one that deletes it
    void Form_Load();
    void Form_Unload();

};
