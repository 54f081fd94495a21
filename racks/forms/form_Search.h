#pragma once
// The rack chooser: lists the outstanding racks of the station kind under the
// priority filter and returns the chosen one.  For "NEXT" and "PREV", and for
// "FIND" with exactly one rack listed, it stays invisible and picks by itself
// one second later; otherwise the technician picks a rack, or types a lab
// number on its digit keys to jump to the rack that holds that sample.
//
// Use: set strAction (and sSearchRackName), call exec(), read the outputs,
// then Form_Search::unload().  Hiding itself is how it returns: strRackDesc
// set (a choice) or empty (no choice).
#include "db/recordset.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>

class QListWidget;
class QLineEdit;
class QLabel;
class ClickLabel;

template <class Form>
class LoadedForm;

class Form_Search : public QDialog {
    Q_OBJECT
public:
    // The one chooser, created at first use; `owner` (when given) becomes its
    // parent, over which it is centred.
    static Form_Search& instance(QWidget* owner = nullptr);
    // Unloads the chooser; the next instance() is a fresh one.
    static void unload();
    static bool isLoaded();

    // In.
    QString strAction;        // "NEXT", "PREV" or "FIND"; empty counts as "FIND"
    QString sSearchRackName;  // a rack to choose on "FIND"
    // Out.
    QString strRackDesc;      // the chosen rack; empty for no choice
    qint16 intRackIndex = -1; // list index of the choice, -1 for none
    qint16 ItemCurrent = 0;   // list index at the moment of the choice
    qint16 Items = 0;         // number of listed racks
    bool bSampleFound = false;// the choice came from the lab-number search
    QString strWo;            // the searched lab number, 8 digits

    // Runs Form_Load, then shows the chooser modally until it hides itself.
    int exec() override;

    // The form's handlers.
    void Form_Load();
    void Timer1_Timer();
    void lst_os_DblClick();
    void lbl_getRack_Click();
    void lbl_no_Click(int Index);
    void lbl_Clear_Click();
    void lbl_Go_Click();
    void lbl_Refresh_Click();
    void lbl_exit_Click();
    void Form_Unload();

    // How long the chooser stays invisible before it picks by itself.
    static constexpr std::chrono::milliseconds Automatic_Choice_Pause{1000};
    // The pause of the automatic choices from now on; the program keeps
    // Automatic_Choice_Pause, tests shorten it.
    static void setAutomaticChoicePause(std::chrono::milliseconds pause);
    static std::chrono::milliseconds automaticChoicePause();

    // The design size while it shows itself, in twips.
    static constexpr int Design_Width = 9435;
    static constexpr int Design_Height = 5625;
    // True while it shows its face (not deciding by itself).
    bool isShowingFace() const;
    QTimer& timer() { return Timer1; }
    // The list's rows, in order (what the technician sees).
    QStringList listedRacks() const;
    // The selected row, -1 for none.
    int selectedIndex() const;
    QString typedNumber() const;

protected:
    // Escape does not close the chooser: it returns only through its own
    // buttons, a choice or the automatic choice.
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit Form_Search(QWidget* owner);
    ~Form_Search() override;
    friend class LoadedForm<Form_Search>;  // the one that deletes it

    bool Load_Rack_List(const QString& sTestGroup);
    QString Get_Adjacent_Rack();
    void Close_Rack_List();
    void showFace();
    void hideChooser();
    void selectRow(int index);
    bool showingFace_ = false;

    Recordset rsRacks;
    QString strFoundRack;
    QString strNamedIndex;
    QTimer Timer1;

    QListWidget* lst_os = nullptr;
    QLineEdit* txt_wo = nullptr;
    ClickLabel* lbl_no[10] = {};
    ClickLabel* lbl_Go = nullptr;
    ClickLabel* lbl_Clear = nullptr;
    ClickLabel* lbl_Refresh = nullptr;
    ClickLabel* lbl_getRack = nullptr;
    ClickLabel* lbl_exit = nullptr;
    QLabel* Image1 = nullptr;   // the face, 630 x 375 pixels

};
