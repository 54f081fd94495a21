/*
 * Builds and runs the rack chooser, a modal frameless dialog made of a face picture, the rack
 * list, the lab-number field and click areas over the picture's keys. exec() runs Form_Load, which
 * fills the list through the current rack's Get_Samples and then either starts Timer1 for an
 * automatic choice or shows the face at design size. Every way out (double click, get-rack, Go,
 * exit, the timer) sets the outputs, closes the rack recordset and ends the dialog through
 * hideChooser(). Every handler runs inside guard::run, and the one chooser lives in a LoadedForm
 * that unload() clears.
 */
#include "racks/forms/form_Search.h"
#include "racks/rack.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/forms/formatLabel.h"
#include "station/guard.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Holds the one chooser: instance() creates it here on first use, and unload() runs Form_Unload
// before the holder deletes it.
LoadedForm<Form_Search> loaded;

// The pause Form_Load gives Timer1 for an automatic choice; it is file-wide, so a pause set
// through setAutomaticChoicePause still holds after unload().
std::chrono::milliseconds automaticPause = Form_Search::Automatic_Choice_Pause;

// The face picture is sized in pixels, while the list and the keys are placed in twips through
// twips::rect.
constexpr int Face_Width = 630;   // pixels
constexpr int Face_Height = 375;
constexpr int Key_Width = 945;    // twips
constexpr int Key_Height = 855;

// A place on the face in twips, in the order twips::rect takes it.
struct Area {
    int left, top, width, height;
};
// The digit keys, by the digit they type.
constexpr Area Digit_Keys[10] = {
    {6000, 4440, Key_Width, Key_Height},
    {4920, 1320, Key_Width, Key_Height}, {6000, 1320, Key_Width, Key_Height}, {7080, 1320, Key_Width, Key_Height},
    {4920, 2400, Key_Width, Key_Height}, {6000, 2400, Key_Width, Key_Height}, {7080, 2400, Key_Width, Key_Height},
    {4920, 3360, Key_Width, Key_Height}, {6000, 3360, Key_Width, Key_Height}, {7080, 3360, Key_Width, Key_Height},
};

}  // namespace

Form_Search& Form_Search::instance(QWidget* owner)
{
    // Read before instance(), because after that call the holder is always loaded; only a chooser
    // that already existed is moved to a new owner.
    const bool made = !loaded.isLoaded();
    Form_Search& chooser = loaded.instance([owner] { return new Form_Search(owner); });
    // The window flags are passed back in because setParent with a parent alone would drop the
    // dialog and frameless flags.
    if (!made && owner && chooser.parentWidget() != owner)
        chooser.setParent(owner, chooser.windowFlags());
    return chooser;
}

void Form_Search::unload()
{
    loaded.unload([](Form_Search& chooser) { chooser.Form_Unload(); });
}

bool Form_Search::isLoaded() { return loaded.isLoaded(); }

Form_Search::Form_Search(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Search"));
    // Modal, so exec() blocks the caller until hideChooser() ends it.
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, Face_Width, Face_Height);
    Image1->setPixmap(pictures::render(QStringLiteral(":/images/racks/search.svg"),
                                       QSize(Face_Width, Face_Height)));

    lst_os = new QListWidget(this);
    lst_os->setObjectName(QStringLiteral("lst_os"));
    lst_os->setGeometry(twips::rect(360, 600, 4080, 3540));
    lst_os->setSelectionMode(QAbstractItemView::SingleSelection);
    lst_os->setFrameShape(QFrame::NoFrame);
    connect(lst_os, &QListWidget::itemDoubleClicked, this,
            [this] { guard::run([this] { lst_os_DblClick(); }); });

    txt_wo = new QLineEdit(this);
    txt_wo->setObjectName(QStringLiteral("txt_wo"));
    txt_wo->setGeometry(twips::rect(4880, 240, 4325, 735));
    txt_wo->setFrame(false);

    // Makes one click area at a twips place with a pointing cursor; the ten digit keys and the
    // five buttons are all made this way.
    auto area = [this](const QString& name, const Area& a) {
        auto* label = new ClickLabel(this, name);
        label->setGeometry(twips::rect(a.left, a.top, a.width, a.height));
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    for (int digit = 0; digit < 10; ++digit) {
        lbl_no[digit] = area(QStringLiteral("lbl_no_%1").arg(digit), Digit_Keys[digit]);
        // The digit is also kept as the "Index" property, alongside the digit the click lambda
        // captures.
        lbl_no[digit]->setProperty("Index", digit);
        connect(lbl_no[digit], &ClickLabel::clicked, this,
                [this, digit] { guard::run([this, digit] { lbl_no_Click(digit); }); });
    }
    lbl_Go = area(QStringLiteral("lbl_Go"), {8160, 1320, Key_Width, Key_Height});
    lbl_Clear = area(QStringLiteral("lbl_Clear"), {8160, 2400, Key_Width, Key_Height});
    lbl_Refresh = area(QStringLiteral("lbl_Refresh"), {200, 4560, 1575, 855});
    lbl_getRack = area(QStringLiteral("lbl_getRack"), {1860, 4540, 1575, 855});
    lbl_exit = area(QStringLiteral("lbl_exit"), {3500, 4500, 1180, 900});
    connect(lbl_Go, &ClickLabel::clicked, this, [this] { guard::run([this] { lbl_Go_Click(); }); });
    connect(lbl_Clear, &ClickLabel::clicked, this, [this] { guard::run([this] { lbl_Clear_Click(); }); });
    connect(lbl_Refresh, &ClickLabel::clicked, this,
            [this] { guard::run([this] { lbl_Refresh_Click(); }); });
    connect(lbl_getRack, &ClickLabel::clicked, this,
            [this] { guard::run([this] { lbl_getRack_Click(); }); });
    connect(lbl_exit, &ClickLabel::clicked, this, [this] { guard::run([this] { lbl_exit_Click(); }); });

    for (ClickLabel* label : {lbl_Go, lbl_Clear, lbl_Refresh, lbl_getRack, lbl_exit})
        label->setTransparent(true);
    for (ClickLabel* label : lbl_no)
        label->setTransparent(true);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Single-shot: each Form_Load starts it at most once, and Timer1_Timer stops it again and sets
    // the interval back to 0.
    Timer1.setSingleShot(true);
    Timer1.setInterval(0);
    // Should the automatic choice fail, the chooser shows itself rather than
    // wait invisibly for a choice nobody can make.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        // guard::run returns false when the handler failed; the isVisible check leaves a chooser
        // that has already ended through done() closed.
        if (!guard::run([this] { Timer1_Timer(); }) && isVisible())
            showFace();
    });

    QPalette back = palette();
    back.setColor(QPalette::Window, commonModule::toQColor(commonModule::Color_White));
    setPalette(back);
    setAutoFillBackground(true);
}

Form_Search::~Form_Search() = default;

int Form_Search::exec()
{
    // A load that cannot finish (the database unreachable) leaves the
    // technician the chooser with its refresh and exit buttons.
    if (!guard::run([this] { Form_Load(); })) {
        // Cleared so callers do not take a list that failed to load as racks found.
        commonModule::Racks_Found = false;
        showFace();
    }
    // Blocks until done() is called in hideChooser(); during an automatic choice the dialog is
    // open but sized 0 x 0.
    return QDialog::exec();
}

void Form_Search::Form_Load()
{
    // Invisible while it decides.
    showingFace_ = false;
    // The minimum size is cleared first, because otherwise resize(0, 0) could not shrink the
    // dialog below it.
    setMinimumSize(0, 0);
    resize(0, 0);

    if (strAction.isEmpty())
        strAction = QStringLiteral("FIND");
    // The outputs are reset, so a run that ends without a choice reports an empty strRackDesc and
    // intRackIndex -1.
    strWo.clear();
    strRackDesc.clear();
    intRackIndex = -1;
    Items = 0;
    ItemCurrent = 0;
    strNamedIndex.clear();
    txt_wo->clear();

    commonModule::Format_Label(lst_os, QString(), QStringLiteral("Eurostile"), 22, true,
                               commonModule::Color_Amber);
    QPalette listColours = lst_os->palette();
    listColours.setColor(QPalette::Base, commonModule::toQColor(commonModule::Color_Dark));
    lst_os->setPalette(listColours);
    commonModule::Format_Label(txt_wo, QString(), QStringLiteral("Eurostile"), 26, true,
                               commonModule::Color_Black);

    // The station kind is passed as the test group that Load_Rack_List hands to Get_Samples.
    commonModule::Racks_Found = Load_Rack_List(commonModule::Station_Kind);

    // Automatic choice: NEXT and PREV whenever the answer came back, FIND with exactly one rack,
    // or FIND with a named rack and at least one row. For example, FIND with 3 racks and no name
    // shows the face. Racks_Found only means the answer had columns, so NEXT with zero rows still
    // takes the timer path, and Timer1_Timer then ends with no choice.
    const bool byItself =
        commonModule::Racks_Found &&
        (strAction == QLatin1String("NEXT") || strAction == QLatin1String("PREV") ||
         (strAction == QLatin1String("FIND") && Items == 1) ||
         (strAction == QLatin1String("FIND") && !sSearchRackName.isEmpty() && Items >= 1));
    if (byItself) {
        Timer1.setInterval(automaticPause);
        Timer1.start();
    } else {
        showFace();
    }
}

void Form_Search::showFace()
{
    showingFace_ = true;
    // The design size is converted from twips to pixels; focus goes to the number field so typed
    // digits land there.
    resize(twips::toPixelsX(Design_Width), twips::toPixelsY(Design_Height));
    pictures::centre(this, parentWidget());
    txt_wo->setFocus();
}

void Form_Search::setAutomaticChoicePause(std::chrono::milliseconds pause)
{
    automaticPause = pause;
}

std::chrono::milliseconds Form_Search::automaticChoicePause()
{
    return automaticPause;
}

bool Form_Search::isShowingFace() const
{
    // During an automatic choice the flag is false and the size is 0 x 0, so this is false then.
    return showingFace_ && width() > 0 && height() > 0;
}

bool Form_Search::Load_Rack_List(const QString& sTestGroup)
{
    bool result = false;
    lst_os->clear();
    Close_Rack_List();
    rsRacks = Curr_Rack().Get_Samples(sTestGroup.trimmed(), commonModule::Priority_Filter);
    // No columns means no answer: the list stays empty and the result is false. Columns with zero
    // rows still give true.
    if (rsRacks.fieldCount() == 0)
        return false;

    result = true;
    Items = 0;
    while (!rsRacks.eof()) {
        auto* row = new QListWidgetItem(rsRacks.field(QStringLiteral("RACK_DESC")).toString().trimmed());
        // The rack id rides along in Qt::UserRole, while the row text is the trimmed description.
        row->setData(Qt::UserRole, rsRacks.field(QStringLiteral("RACK_ID")).toLongLong());
        lst_os->addItem(row);
        ++Items;
        rsRacks.moveNext();
    }
    // A single rack is selected at once, so Get Rack takes it without a click.
    if (lst_os->count() == 1)
        selectRow(0);
    // The named rack's row number is stored as text, and only its first match counts; it stays
    // empty when the name is not listed. lst_os_DblClick prefers this row over the selection.
    if (!sSearchRackName.isEmpty() && lst_os->count() > 0) {
        for (int i = 0; i < lst_os->count(); ++i) {
            if (lst_os->item(i)->text() == sSearchRackName) {
                strNamedIndex = QString::number(i);
                break;
            }
        }
    }
    return result;
}

void Form_Search::Timer1_Timer()
{
    // Once only.
    Timer1.stop();
    Timer1.setInterval(0);

    // An empty list ends the chooser with no choice, because Form_Load cleared strRackDesc.
    if (lst_os->count() == 0) {
        hideChooser();
        return;
    }
    selectRow(0);
    // When results are not saved, the neighbour of the current rack is selected. For example, with
    // list A, B, C, current rack B and NEXT, Get_Adjacent_Rack returns C and sets intRackIndex to
    // 2, so row 2 is selected; otherwise row 0 stays selected.
    if (!commonModule::Results_Saved) {
        strFoundRack = Get_Adjacent_Rack();
        if (sSearchRackName.isEmpty() && strFoundRack != Curr_Rack().Rack_Desc)
            selectRow(intRackIndex);
    }
    ItemCurrent = qint16(selectedIndex());
    // The choice itself is made as if the technician had double-clicked.
    lst_os_DblClick();
}

QString Form_Search::Get_Adjacent_Rack()
{
    QString answer = Curr_Rack().Rack_Desc;
    const int count = lst_os->count();
    if (count == 0)
        return answer;
    // Only the current rack's row matters. At either end of the list, or when the current rack is
    // not listed, the answer stays the current rack and intRackIndex is left unchanged; for
    // example, PREV on row 0 returns the current rack.
    for (int i = 0; i < count; ++i) {
        if (lst_os->item(i)->text() != Curr_Rack().Rack_Desc)
            continue;
        if (strAction == QLatin1String("PREV") && i > 0) {
            answer = lst_os->item(i - 1)->text();
            intRackIndex = qint16(i - 1);
        } else if (strAction == QLatin1String("NEXT") && i < count - 1) {
            answer = lst_os->item(i + 1)->text();
            intRackIndex = qint16(i + 1);
        }
        break;
    }
    return answer;
}

void Form_Search::lst_os_DblClick()
{
    Close_Rack_List();
    // A rack named for FIND wins over whatever row is selected.
    if (!sSearchRackName.isEmpty() && !strNamedIndex.isEmpty())
        selectRow(strNamedIndex.toInt());
    const int index = selectedIndex();
    intRackIndex = qint16(index);
    // With no selection the index is -1, which leaves strRackDesc empty, meaning no choice.
    strRackDesc = index >= 0 ? lst_os->item(index)->text() : QString();
    ItemCurrent = qint16(index);
    hideChooser();
}

void Form_Search::lbl_getRack_Click()
{
    lst_os_DblClick();
}

void Form_Search::lbl_no_Click(int Index)
{
    if (Index < 0 || Index > 9)
        return;
    // Digits are added only up to 8 characters; further presses are ignored.
    if (txt_wo->text().size() < 8)
        txt_wo->setText(txt_wo->text() + QString::number(Index));
}

void Form_Search::lbl_Clear_Click()
{
    txt_wo->clear();
}

void Form_Search::lbl_Go_Click()
{
    if (txt_wo->text().isEmpty())
        return;
    // The number is padded with leading zeros to 8 digits ("123" becomes "00000123"), and of a
    // longer text only the last 8 characters are kept.
    const QString labNumber = (QStringLiteral("00000000") + txt_wo->text()).right(8);
    txt_wo->setText(labNumber);
    strFoundRack = Curr_Rack().Sample_Found(labNumber, commonModule::Station_Kind);
    // Sample_Found answers with the current rack's description when the sample is not found, when
    // the database does not answer, or when the sample stands on the current rack; in all these
    // cases the chooser stays open.
    if (strFoundRack != Curr_Rack().Rack_Desc) {
        strWo = labNumber;
        bSampleFound = true;
        strRackDesc = strFoundRack;
        Close_Rack_List();
        hideChooser();
    }
}

void Form_Search::lbl_Refresh_Click()
{
    // The list is reloaded under the present priority filter; the timer is not started again, so
    // the technician still chooses.
    commonModule::Racks_Found = Load_Rack_List(commonModule::Station_Kind);
}

void Form_Search::lbl_exit_Click()
{
    // Ends with no choice: strRackDesc empty and intRackIndex -1.
    Close_Rack_List();
    strRackDesc.clear();
    intRackIndex = -1;
    hideChooser();
}

void Form_Search::Close_Rack_List()
{
    try {
        rsRacks.close();
    } catch (...) {
        // A list that never opened has nothing to close.
    }
    // A fresh Recordset replaces the old one, so the next close acts on an empty object.
    rsRacks = Recordset();
}

void Form_Search::Form_Unload()
{
    Timer1.stop();
    Close_Rack_List();
}

void Form_Search::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed; all other keys go to QDialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form_Search::hideChooser()
{
    // Every outcome ends as Accepted; callers tell a choice from none by strRackDesc.
    done(QDialog::Accepted);
}

void Form_Search::selectRow(int index)
{
    // An index outside the list clears the selection, so selectedIndex() then returns -1; for
    // example, selectRow(-1) clears it.
    if (index < 0 || index >= lst_os->count()) {
        lst_os->clearSelection();
        return;
    }
    lst_os->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int Form_Search::selectedIndex() const
{
    // The list allows a single selection, so the first selected row is the only one.
    const QModelIndexList rows = lst_os->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QStringList Form_Search::listedRacks() const
{
    QStringList rows;
    for (int i = 0; i < lst_os->count(); ++i)
        rows << lst_os->item(i)->text();
    return rows;
}

QString Form_Search::typedNumber() const
{
    return txt_wo->text();
}
