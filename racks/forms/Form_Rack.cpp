#include "racks/forms/Form_Rack.h"
#include "racks/forms/form_Search.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/rackSave.h"
#include "screening/screen.h"
#include "station/forms/Form_AlertYesNo.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/employee.h"
#include "station/forms/formatLabel.h"
#include "db/dbConnection.h"
#include "station/guard.h"
#include "station/installSettings.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QComboBox>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

using namespace commonModule;
using rackDrawing::TwipsRect;

namespace {

const QString Picture_Prefix = QStringLiteral(":/images/racks/");
const QString Save_Question =
    QStringLiteral("One or more records have been modified.  Do you want to save the results?");
const QString No_Records = QStringLiteral("No records found!");

QColor qc(RgbColor c) { return toQColor(c); }

void setTextColor(QWidget* label, RgbColor color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qc(color));
    label->setPalette(palette);
}

// The caption of a cell label keeps its line break as the design has it
// (carriage return and line feed); the label shows it as one line break.
void setCaption(QLabel* label, const QString& caption)
{
    label->setProperty("Caption", caption);
    QString shown = caption;
    shown.remove(QLatin1Char('\r'));
    label->setText(shown);
}

QString caption(const QLabel* label) { return label->property("Caption").toString(); }

// Puts the kept text back into the header's status line when the handler
// ends, however it ends.
class StatusKept {
public:
    explicit StatusKept(const QString& text) : previous_(Set_Header_Status(text)) {}
    ~StatusKept() { Set_Header_Status(previous_); }

private:
    QString previous_;
};

// Brings a window in front; the offscreen platform of the tests has no
// stacking order to change.
void bringToFront(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
}


}  // namespace

// ---------------------------------------------------------------- the form

namespace {
LoadedForm<Form_Rack> loaded;
}

Form_Rack& Form_Rack::instance()
{
    return loaded.instance([] { return new Form_Rack(); }, [](Form_Rack& rack) { rack.Form_Load(); });
}

bool Form_Rack::isLoaded() { return loaded.isLoaded(); }

void Form_Rack::unloadForTests() { loaded.unload(); }

Form_Rack::Form_Rack() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Rack"));
    createControls();
}

Form_Rack::~Form_Rack()
{
    loaded.forget(this);
    // The owned screens are single instances of their own, unloaded by
    // themselves: they outlive the rack screen.
    for (QWidget* owned : ownedWindows())
        owned->setParent(nullptr, (owned->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}

QList<QWidget*> Form_Rack::ownedWindows() const
{
    QList<QWidget*> owned;
    if (Form_Header::isLoaded() && Form_Header::instance().parentWidget() == this)
        owned << &Form_Header::instance();
    if (Form_Test::isLoaded() && Form_Test::instance().parentWidget() == this)
        owned << &Form_Test::instance();
    return owned;
}

void Form_Rack::own(QWidget* window)
{
    if (window->parentWidget() == this)
        return;
    // A window keeps its place when its owner changes.
    const QPoint place = window->pos();
    const QSize size = window->size();
    const bool shown = window->isVisible();
    // An owned window is a tool window of its owner: the window system is
    // told the owner only for such windows (and dialogs), not for plain ones.
    window->setParent(this, (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    window->move(place);
    window->resize(size);
    if (shown)
        window->show();
}

QString Form_Rack::picture(const QWidget* image) { return image->property("Picture").toString(); }

void Form_Rack::setPicture(ClickLabel* image, const QString& resource)
{
    image->setProperty("Picture", resource);
    const QSize size = image->property("PictureSize").toSize();
    image->setPixmap(pictures::render(resource, size));
}

QString Form_Rack::tag(const QWidget* control) { return control->property("Tag").toString(); }

void Form_Rack::createControls()
{
    const double px = twips::perPixelX(), py = twips::perPixelY();
    layout_ = rackDrawing::RackLayout::design(px, py);

    auto image = [this](const QString& name, const QString& file, QSize size) {
        auto* label = new ClickLabel(this, name);
        label->setTransparent(true);
        label->setScaledContents(false);
        label->setProperty("PictureSize", size);
        if (!file.isEmpty())
            setPicture(label, Picture_Prefix + file);
        return label;
    };
    auto transparentLabel = [this](const QString& name, Qt::Alignment align) {
        auto* label = new ClickLabel(this, name);
        label->setTransparent(true);
        label->setAlignment(align);
        return label;
    };

    shp_rackPanel = new OutlineShape(this, QStringLiteral("shp_rackPanel"), 3);
    shp_rackPanel->Opaque = true;
    shp_holder[0] = new OutlineShape(this, QStringLiteral("shp_holder"), layout_.holderBorderPx);
    shp_holder[0]->Tag = QStringLiteral("RACK");
    for (int i = 0; i < 20; ++i)
        shp_sample[i] = new OutlineShape(this, QStringLiteral("shp_sample_%1").arg(i), layout_.sampleBorderPx);
    for (int i = 0; i < 20; ++i) {
        lbl_sample[i] = transparentLabel(QStringLiteral("lbl_sample_%1").arg(i),
                                         Qt::AlignHCenter | Qt::AlignTop);
        lbl_Info[i] = transparentLabel(QStringLiteral("lbl_Info_%1").arg(i), Qt::AlignHCenter | Qt::AlignTop);
        lbl_Result[i] = transparentLabel(QStringLiteral("lbl_Result_%1").arg(i), Qt::AlignHCenter | Qt::AlignTop);
        img_sample_status_screen[i] = image(QStringLiteral("img_sample_status_screen_%1").arg(i),
                                            QString(), QSize(32, 26));
        img_sample_status_water[i] = image(QStringLiteral("img_sample_status_water_%1").arg(i),
                                           QString(), QSize(32, 26));
        img_sample_status_picture[i] = image(QStringLiteral("img_sample_status_picture_%1").arg(i),
                                             QString(), QSize(32, 26));
        const qint16 index = qint16(i);
        for (ClickLabel* part : {lbl_sample[i], lbl_Info[i], lbl_Result[i], img_sample_status_screen[i],
                                 img_sample_status_water[i], img_sample_status_picture[i]})
            connect(part, &ClickLabel::clicked, this, [this, index] {
                guard::run([this, index] {
                    qint16 i = index;
                    lbl_sample_Click(i);
                });
            });
    }

    const QSize button(42, 42);
    const char* navTags[] = {"PREV", "NEXT", "FIND"};
    const char* navFiles[] = {"rack_nav_prev.svg", "rack_nav_next.svg", "rack_nav_find.svg"};
    for (int i = 0; i < 3; ++i) {
        bttn_Nav[i] = image(QStringLiteral("bttn_Nav_%1").arg(i), QString::fromLatin1(navFiles[i]), button);
        bttn_Nav[i]->setProperty("Tag", QString::fromLatin1(navTags[i]));
        bttn_Nav[i]->hide();
        const qint16 index = qint16(i);
        connect(bttn_Nav[i], &ClickLabel::clicked, this, [this, index] {
            guard::run([this, index] {
                qint16 i = index;
                bttn_Nav_Click(i);
            });
        });
    }

    img_Priority = image(QStringLiteral("img_Priority"), QStringLiteral("rack_priority.svg"), button);
    img_Priority->setProperty("Tag", QStringLiteral("PRIORITY"));
    img_Priority->setToolTip(QStringLiteral("Find all outstanding racks"));
    struct PriorityButton {
        ClickLabel** button;
        ClickLabel** on;
        ClickLabel** idle;
        const char* name;
        const char* tag;
        const char* tip;
        void (Form_Rack::*click)();
    };
    const PriorityButton priorities[] = {
        {&img_retest, &img_retest_on, &img_retest_idle, "retest", "RETEST",
         "Find racks containing retests", &Form_Rack::img_retest_Click},
        {&img_rush, &img_rush_on, &img_rush_idle, "rush", "RUSH", "Find racks containing rush samples",
         &Form_Rack::img_rush_Click},
        {&img_urgent, &img_urgent_on, &img_urgent_idle, "urgent", "URGENT",
         "Find racks containing urgent (samples older than 48hours) samples", &Form_Rack::img_urgent_Click},
        {&img_critical, &img_critical_on, &img_critical_idle, "critical", "CRITICAL",
         "Find racks containing critical (samples that have a severe result) samples",
         &Form_Rack::img_critical_Click},
    };
    for (const PriorityButton& p : priorities) {
        const QString name = QString::fromLatin1(p.name);
        *p.button = image(QStringLiteral("img_") + name, QStringLiteral("rack_%1_idle.svg").arg(name), button);
        *p.on = image(QStringLiteral("img_%1_on").arg(name), QStringLiteral("rack_%1_on.svg").arg(name), button);
        *p.idle = image(QStringLiteral("img_%1_idle").arg(name), QStringLiteral("rack_%1_idle.svg").arg(name),
                        button);
        for (ClickLabel* control : {*p.button, *p.on, *p.idle})
            control->setProperty("Tag", QString::fromLatin1(p.tag));
        (*p.button)->setToolTip(QString::fromLatin1(p.tip));
        (*p.on)->hide();
        (*p.idle)->hide();
        const auto click = p.click;
        connect(*p.button, &ClickLabel::clicked, this, [this, click] { guard::run([this, click] { (this->*click)(); }); });
    }
    connect(img_Priority, &ClickLabel::clicked, this, [this] { guard::run([this] { img_Priority_Click(); }); });

    img_save = image(QStringLiteral("img_save"), QStringLiteral("rack_save_idle.svg"), QSize(80, 60));
    img_save_idle = image(QStringLiteral("img_save_idle"), QStringLiteral("rack_save_idle.svg"), QSize(80, 60));
    img_save_on = image(QStringLiteral("img_save_on"), QStringLiteral("rack_save_on.svg"), QSize(80, 60));
    img_save_idle->hide();
    img_save_on->hide();
    connect(img_save, &ClickLabel::clicked, this, [this] { guard::run([this] { img_save_Click(); }); });

    img_Exit = image(QStringLiteral("img_Exit"), QStringLiteral("rack_exit.svg"), QSize(66, 42));
    connect(img_Exit, &ClickLabel::clicked, this, [this] { guard::run([this] { img_Exit_Click(); }); });
    lbl_exit = transparentLabel(QStringLiteral("lbl_exit"), Qt::AlignCenter);
    connect(lbl_exit, &ClickLabel::clicked, this, [this] { guard::run([this] { lbl_exit_Click(); }); });

    lbl_rackDesc = transparentLabel(QStringLiteral("lbl_rackDesc"), Qt::AlignLeft | Qt::AlignVCenter);
    lbl_RackDate = transparentLabel(QStringLiteral("lbl_RackDate"), Qt::AlignRight | Qt::AlignVCenter);
    lbl_RackStatus = transparentLabel(QStringLiteral("lbl_RackStatus"), Qt::AlignLeft | Qt::AlignVCenter);
    img_ptr = image(QStringLiteral("img_ptr"), QStringLiteral("rack_ptr.svg"), QSize(14, 13));
    img_ptr->hide();
    shp_ActiveWO = new OutlineShape(this, QStringLiteral("shp_ActiveWO"), 1);
    lbl_ActiveWo = transparentLabel(QStringLiteral("lbl_ActiveWo"), Qt::AlignCenter);
    cbo_TestGroups = new QComboBox(this);
    cbo_TestGroups->setObjectName(QStringLiteral("cbo_TestGroups"));
    cbo_TestGroups->hide();

    // The exit label lies over the exit image and takes its clicks.
    lbl_exit->raise();
    applyLayout();
}

void Form_Rack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qc(Color_Slate));
    pictures::paintRepeatingRows(painter, Picture_Prefix + QStringLiteral("rack_stripes.svg"), QSize(2000, 2000),
                                 pictures::StripesPeriod);
}

void Form_Rack::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The header bar and the test screen belong to the rack screen and stay
    // in front of it.
    QTimer::singleShot(0, this, [] {
        if (Form_Header::isLoaded() && Form_Header::instance().isVisible())
            bringToFront(&Form_Header::instance());
        if (Form_Test::isLoaded() && Form_Test::instance().isVisible())
            bringToFront(&Form_Test::instance());
    });
}

void Form_Rack::placeWidget(QWidget* widget, const TwipsRect& r)
{
    const double px = twips::perPixelX(), py = twips::perPixelY();
    const int left = int(std::lround(r.left / px)), top = int(std::lround(r.top / py));
    const int right = int(std::lround(r.right() / px)), bottom = int(std::lround(r.bottom() / py));
    const QRect place(left, top, std::max(0, right - left), std::max(0, bottom - top));
    if (auto* shape = qobject_cast<OutlineShape*>(widget))
        shape->placeAt(place);
    else
        widget->setGeometry(place);
}

void Form_Rack::applyLayout()
{
    const rackDrawing::RackLayout& l = layout_;
    placeWidget(shp_rackPanel, l.rackPanel);
    placeWidget(shp_holder[0], l.holder);
    for (int i = 0; i < 20; ++i) {
        placeWidget(shp_sample[i], l.sample[i]);
        placeWidget(lbl_sample[i], l.label[i]);
        placeWidget(lbl_Info[i], l.info[i]);
        placeWidget(lbl_Result[i], l.result[i]);
        placeWidget(img_sample_status_screen[i], l.iconScreen[i]);
        placeWidget(img_sample_status_water[i], l.iconWater[i]);
        placeWidget(img_sample_status_picture[i], l.iconPicture[i]);
    }
    for (int i = 0; i < 3; ++i)
        placeWidget(bttn_Nav[i], l.nav[i]);
    placeWidget(img_Priority, l.priority);
    placeWidget(img_retest, l.retest);
    placeWidget(img_rush, l.rush);
    placeWidget(img_urgent, l.urgent);
    placeWidget(img_critical, l.critical);
    placeWidget(img_save, l.save);
    placeWidget(img_Exit, l.exit);
    placeWidget(lbl_exit, l.exitLabel);
    placeWidget(lbl_rackDesc, l.rackDesc);
    placeWidget(lbl_RackDate, l.rackDate);
    placeWidget(lbl_RackStatus, l.rackStatus);
    placeWidget(img_ptr, l.ptr);
    placeWidget(shp_ActiveWO, l.activeWoShape);
    placeWidget(lbl_ActiveWo, l.activeWoLabel);
}

int Form_Rack::twipsTop() const { return twipsTop_; }

void Form_Rack::setTwipsTop(int top)
{
    twipsTop_ = top;
    move(x(), twips::toPixelsY(top));
}

void Form_Rack::setTwipsHeight(int height) { resize(width(), twips::toPixelsY(height)); }

// ---------------------------------------------------------------- start and layout

void Form_Rack::Form_Load()
{
    // No priority button has been pressed yet: the one that lifts the filter
    // counts as the last.
    Last_Priority_Button_ = img_Priority;
    // The rack screen covers the whole screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1280, 1024);
    setGeometry(0, y(), screen.width(), screen.height());
    // A cell's size, 115 x 90 pixels, is fixed once in twips.
    if (rack_width == 0) {
        rack_width = qint16(rackDrawing::roundHalfEven(115.0 * twips::perPixelX()));
        rack_height = qint16(rackDrawing::roundHalfEven(90.0 * twips::perPixelY()));
    }
    // The back colour is painted under the stripes.
    update();
    // All racks, no rating row and no current position.
    Priority_Filter.clear();
    Prev_Rating_Row = 0;
    Curr_Pos = -1;
    // The empty grid, laid out and drawn.
    Resize_Rack(0, 0);
    Show_Rack();
    // The panel behind the cells.
    shp_rackPanel->BackColor = Color_Navy;
    shp_rackPanel->BorderColor = Color_Border;
    shp_rackPanel->changed();
    // No rack yet: no name, date or status.
    lbl_rackDesc->clear();
    lbl_RackDate->clear();
    lbl_RackStatus->clear();
    // The holders: the rack's own frame grey, the others blue.
    for (OutlineShape* holder : shp_holder) {
        if (holder->Tag == QLatin1String("RACK")) {
            holder->BorderColor = {71, 80, 91};
            holder->BackColor = Color_Grey;
        } else {
            holder->BorderColor = Color_Border;
            holder->BackColor = Color_Blue;
        }
        holder->Opaque = true;
        holder->changed();
    }
    // The active work order's box stays hidden until a rack holds one.
    shp_ActiveWO->BorderWidth = 3;
    shp_ActiveWO->BorderColor = Color_Border;
    shp_ActiveWO->BackColor = Color_Navy;
    shp_ActiveWO->Opaque = true;
    shp_ActiveWO->hide();
    lbl_ActiveWo->hide();
    Format_Label(lbl_ActiveWo, QString(), QStringLiteral("Eurostile"), 18, true, Color_Amber);
    Curr_Rating_Field.clear();
    // The test screen lays itself out beside the rack panel before the first
    // rack is drawn into it.
    Form_Test& test = Form_Test::instance();
    test.Init();
    test.User_Login();
    // The first rack is taken as a click on "NEXT" takes it.
    guard::run([this] {
        qint16 next = 1;
        bttn_Nav_Click(next);
    });
    // The test screen's layout changed the height; the width stays the
    // screen's.
    resize(screen.width(), height());
    // The four places of the priority buttons as designed: the buttons of
    // the outstanding priorities fill them from the left.
    Priority_Left_ = {layout_.retest.left, layout_.rush.left, layout_.urgent.left, layout_.critical.left};
    // A priority query that fails is told; the button that lifts the
    // filter still shows, so the technician can ask again.
    guard::run([this] { Refresh_Priority(); });
    // The rack's name takes the header's station size, two points smaller.
    Format_Label(lbl_RackStatus, QString(), QStringLiteral("Eurostile"), 12, false, Color_Amber);
    const int stationSize = Form_Header::instance().lbl_Station->font().pointSize();
    Format_Label(lbl_rackDesc, QString(), QStringLiteral("Arial Black"),
                 int(rackDrawing::roundHalfEven(stationSize - 2)), false, Color_Amber);
    Format_Label(lbl_RackDate, QString(), QStringLiteral("Eurostile"), 11, true, RgbColor{91, 101, 110});
    // The header bar and the test screen, owned by the rack screen:
    // a window manager keeps an owned window above its owner (a click on
    // the full-screen rack screen must not bury them) and minimises it
    // with its owner.
    own(&Form_Header::instance());
    own(&test);
    // A window manager takes a window as owned only when its owner is on
    // the screen before it: the rack screen shows first.
    if (!isVisible())
        show();
    Form_Header::instance().show();
    test.show();
    bringToFront(&Form_Header::instance());
    bringToFront(&test);
}

void Form_Rack::Resize_Rack(int iOffsetX, int iOffsetY)
{
    lbl_RackStatus->hide();
    Test_Panel_Left = qint16(rackDrawing::resizeRack(layout_, iOffsetX, iOffsetY, rack_width, rack_height,
                                                     twips::perPixelX(), twips::perPixelY()));
    for (int i = 0; i < 20; ++i) {
        setCaption(lbl_sample[i], QString());
        lbl_Result[i]->clear();
        Format_Label(lbl_Result[i], QString(), QStringLiteral("Arial"), 11, true, Color_White);
        lbl_Info[i]->clear();
        Format_Label(lbl_Info[i], QString(), QStringLiteral("Arial"), 9, true, Color_Amber);
        img_sample_status_screen[i]->hide();
        img_sample_status_water[i]->hide();
        img_sample_status_picture[i]->hide();
    }
    img_Exit->show();
    applyLayout();
}

// ---------------------------------------------------------------- drawing

QVariant Form_Rack::Get_Position_Color(const QVariant& Index, bool bFill, const QString& sStatus,
                                       const QString& sPriority, const QVariant& vRunNo)
{
    bool unchangedWhileOpen = false;
    bool isNumber = false;
    const int index = Index.toInt(&isNumber);
    if (isNumber && index >= 0 && index + 1 <= Curr_Rack().Pos.Count() && Curr_Pos != -1) {
        const RackPositions& position = Curr_Rack().Pos(index + 1);
        unchangedWhileOpen = position.Status == position.Init_Status;
    }
    const RgbColor c = rackDrawing::positionColor(bFill, sStatus, sPriority, vRunNo, unchangedWhileOpen);
    return QVariant::fromValue(quint32((c.r) | (c.g << 8) | (c.b << 16)));
}

namespace {
RgbColor fromRgbNumber(const QVariant& number)
{
    const quint32 n = number.toUInt();
    return {std::uint8_t(n & 0xff), std::uint8_t((n >> 8) & 0xff), std::uint8_t((n >> 16) & 0xff)};
}

// Runs one drawing step; a step that fails is skipped.
template <typename Step>
void drawingStep(Step&& s)
{
    try {
        s();
    } catch (...) {
    }
}
}  // namespace

void Form_Rack::Init_Rack_Position(qint16 Index)
{
    if (Index < 0 || Index >= qint16(shp_sample.size()))
        return;
    OutlineShape* shape = shp_sample[Index];
    shape->Opaque = false;
    shape->changed();
    // Drawn afresh, the cell carries no highlight any more.
    if (Index == lit_)
        lit_ = -1;

    QString shownStatus, targetWeight, priority, labNumber, componentCode;
    QVariant runNo = QString();
    bool doPicture = false;
    // A sample whose ratings are held here but not yet saved (a save that
    // failed or stopped comes here to redraw it) keeps what its edit drew:
    // the frame of a rated sample once its group is complete, and the status
    // icons as the technician left them.  Drawn from its stored status alone
    // it would look like a sample nobody has rated.
    Screen* unsavedEdit = nullptr;
    drawingStep([&] {
        Rack& rack = Curr_Rack();
        if (rack.Rack_Desc.isEmpty() || rack.Pos.Count() < 1)
            return;
        RackPositions& position = rack.Pos(Index + 1);
        if (positionHoldsUnsavedRatings(position))
            unsavedEdit = position.screen();
        if (Debug_Mode)
            shownStatus = QStringLiteral("READY");
        else
            shownStatus = position.isSaved ? position.Init_Status : position.Status;
        targetWeight = position.TargetWeight;
        priority = position.Priority;
        runNo = position.Run_no;
        labNumber = position.Sample_Desc;
        componentCode = position.Component_Code;
        doPicture = position.doPicture;
    });

    QLabel* label = lbl_sample[Index];
    drawingStep([&] {
        setCaption(label, QStringLiteral("\r\n") + labNumber);
        QFont font = label->font();
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPointSize(rackDrawing::captionFontSize(rack_width, twips::perPixelX()));
        label->setFont(font);
        setTextColor(label, Color_White);
        label->setVisible(!shownStatus.isEmpty());
        label->setProperty("Tag", shownStatus);
    });
    if (shownStatus.isEmpty()) {
        lbl_Info[Index]->clear();
        lbl_Result[Index]->clear();
    }
    drawingStep([&] {
        RgbColor frame = fromRgbNumber(Get_Position_Color(Index, false, shownStatus, priority, runNo));
        const RgbColor back = fromRgbNumber(Get_Position_Color(Index, true, shownStatus, priority, runNo));
        if (unsavedEdit)
            frame = fromRgbNumber(editedFrameColor(Index));
        shape->BorderColor = frame;
        shape->BackColor = back;
        shape->Opaque = true;
        shape->changed();
    });
    if (shownStatus != QLatin1String("DONE")) {
        lbl_Info[Index]->setText(targetWeight);
    } else {
        setTextColor(label, shape->BorderColor);
        setTextColor(lbl_Info[Index], shape->BorderColor);
        setTextColor(lbl_Result[Index], shape->BorderColor);
    }

    ClickLabel* icons[] = {img_sample_status_screen[Index], img_sample_status_water[Index],
                           img_sample_status_picture[Index]};
    if (labNumber.isEmpty()) {
        for (ClickLabel* icon : icons)
            icon->hide();
        return;
    }
    const QString state = shownStatus == QLatin1String("DONE") ? QStringLiteral("done") : QStringLiteral("ready");
    const StationKind station = Curr_Employee().stationKind();
    if (!isScreening(station))
        return;
    const char* marks[] = {"screen", "water", "capture"};
    for (int k = 0; k < 3 && !unsavedEdit; ++k) {
        icons[k]->setProperty("Tag", state);
        setPicture(icons[k], Form_Test::statusPicture(QString::fromLatin1(marks[k]), state == QLatin1String("done") ? 0 : 1));
    }
    const bool spat = station == StationKind::Spat;
    QString component;
    drawingStep([&] { component = Form_Test::instance().Sample_Component_String(int(Index) + 1); });
    icons[0]->setVisible(component != QLatin1String("ENG") && !spat);
    icons[1]->setVisible(spat);
    icons[2]->setVisible(!spat && doPicture);
}

void Form_Rack::Show_Rack()
{
    Rack& rack = Curr_Rack();
    lbl_rackDesc->setToolTip(rack.Rack_Desc);
    lbl_rackDesc->setText(rackDrawing::shownRackName(rack.Rack_Desc));
    for (const auto& position : rack.Pos)
        Init_Rack_Position(position->Pos);
}

void Form_Rack::Reset_Interface()
{
    Curr_Rack().Initialize_pos();
    for (qint16 i = 0; i < 20; ++i)
        Init_Rack_Position(i);
    for (ClickLabel* nav : bttn_Nav)
        nav->hide();
    for (ClickLabel* button : {img_Priority, img_retest, img_rush, img_urgent, img_critical})
        button->hide();
    shp_ActiveWO->hide();
    lbl_ActiveWo->hide();
    lbl_ActiveWo->clear();
    lbl_RackStatus->clear();
    lbl_RackDate->clear();
    setPicture(img_save, picture(img_save_idle));
    Form_Test::instance().Rack_Refresh(false);
    Curr_Lab_Number.clear();
    Results_Saved = true;
    lbl_rackDesc->clear();
    img_ptr->hide();
}

void Form_Rack::Save_bttn_toggle(bool isOn) { img_save->setVisible(isOn); }

// ---------------------------------------------------------------- navigation, saving, exit

void Form_Rack::bttn_Nav_Click(qint16& Index)
{
    Form_Test& test = Form_Test::instance();
    test.Nav_Start();
    Set_Header_Status(QStringLiteral("RETRIEVING RACK INFORMATION"));
    // A rack whose acquisition was refused is another station's: giving it
    // back would end that station's hold, so it is neither released here nor
    // taken again below.
    const QString heldId = Rack_Refused ? QString() : Curr_Rack().Rack_id;
    const int loadsBefore = loads_;
    const int unreachableBefore = guard::unreachableReports();
    // Leaving the rack gives it back first.  When that cannot be done it is
    // not known who holds the rack, so the bench stays on it.
    const bool released = guard::run([&] {
        if (!heldId.isEmpty())
            Curr_Rack().Rack_Status_Update(QStringLiteral("PUT"));
    });
    if (released) {
        if (!Requires_saving()) {
            QString sRackName;
            guard::run([&] { Get_Racks(Index, sRackName); });
        }
        // The technician stays on the old rack (Cancel, a failed save, no
        // rack chosen): hold it again, as it is still the one on screen.
        // The chooser may just have told that the database cannot be
        // reached; the same news a second time would only be noise.
        if (!heldId.isEmpty() && loads_ == loadsBefore && Curr_Rack().Rack_id == heldId) {
            try {
                acquireRack();
            } catch (const db::ConnectionError&) {
                if (guard::unreachableReports() == unreachableBefore)
                    guard::report(std::current_exception());
            } catch (...) {
                guard::report(std::current_exception());
            }
        }
    }
    Set_Header_Status(QString());
    test.Nav_End();
}

void Form_Rack::acquireRack()
{
    Rack& rack = Curr_Rack();
    // Not held until the database says so: a statement that fails leaves
    // the station without the rack's lock.
    Rack_Refused = true;
    const bool held = rack.Rack_Status_Update(QStringLiteral("GET"));
    if (held) {
        Rack_Refused = false;
        return;
    }
    // Without an answer row the status still is the load's, not the
    // procedure's message; a rack id refused before sending was told already.
    if (rack.Last_Status_Outcome() != Rack::StatusOutcome::Answered) {
        if (rack.Last_Status_Outcome() == Rack::StatusOutcome::NoAnswer)
            Show_Alert(QStringLiteral("The laboratory database did not say whether rack %1 is held by this "
                                      "station; its results cannot be saved here.")
                           .arg(rack.Rack_Desc.trimmed()));
        return;
    }
    QString message = rack.Rack_Status.trimmed();
    if (message.isEmpty()) {
        message = QStringLiteral("This rack is held by another station");
        if (!rack.Curr_Station.trimmed().isEmpty())
            message += QStringLiteral(" (") + rack.Curr_Station.trimmed() + QLatin1Char(')');
        message += QLatin1Char('.');
    }
    Show_Alert(message);
}

void Form_Rack::Get_Racks(qint16& Index, QString& sRackName)
{
    const QString action = Index >= 0 && Index < 3 ? tag(bttn_Nav[Index]) : QStringLiteral("FIND");
    struct Unload {
        ~Unload() { Form_Search::unload(); }
    } unloadAtEnd;
    Form_Search& search = Form_Search::instance(this);
    search.sSearchRackName = sRackName;
    search.strAction = action;
    search.exec();
    const QString description = search.strRackDesc;
    if (Station_Kind.isEmpty() || description.isEmpty())
        return;

    Rack& rack = Curr_Rack();
    // A cell highlighted on the old rack gets its plain line colours back;
    // the drawing of the new rack sets everything else.  The lines start
    // empty: a done position leaves its INFO line as it finds it, which
    // would show a weight of the old rack's sample at that place.
    for (int i = 0; i < 20; ++i) {
        setTextColor(lbl_Info[i], Color_Amber);
        setTextColor(lbl_Result[i], Color_White);
        lbl_Info[i]->clear();
        lbl_Result[i]->clear();
    }
    Results_Saved = false;
    Curr_Lab_Number.clear();
    rack.Initialize_pos();
    Curr_Pos = -1;
    img_ptr->show();
    rack.Rack_Desc = description;
    ++loads_;
    Rack_Refused = false;
    try {
        rack.Rack_Load(rack.Rack_Desc, Station_Kind);
    } catch (...) {
        // Show what is true: no rack is loaded.
        rack.Initialize_pos();
        Show_Rack();
        for (qint16 i = 0; i < 20; ++i)
            Init_Rack_Position(i);
        lbl_RackDate->clear();
        lbl_RackStatus->clear();
        img_ptr->hide();
        setPicture(img_save, picture(img_save_idle));
        throw;
    }
    Show_Rack();
    lbl_RackDate->setText(QLocale::system().toString(rack.Rack_Date, QLocale::ShortFormat));
    lbl_RackStatus->setText(rack.Rack_Status);
    if (!rack.Rack_id.isEmpty())
        guard::run([this] { acquireRack(); });

    // Every sample that is not shown on its own place is named once.
    const QString loadAlert = rack.Load_Alert();
    if (!loadAlert.isEmpty())
        Show_Alert(loadAlert);

    Form_Test::instance().Rack_OnClick();
    setPicture(img_save, picture(img_save_idle));
    if (!search.bSampleFound) {
        const int items = search.Items, current = search.ItemCurrent;
        bool prev = false, next = false;
        if (items >= 2) {
            prev = current != 0;
            next = current != items - 1;
        }
        bttn_Nav[0]->setVisible(prev);
        bttn_Nav[1]->setVisible(next);
        bttn_Nav[2]->setVisible(prev || next);
    } else {
        bttn_Nav[0]->hide();
        bttn_Nav[1]->hide();
        search.bSampleFound = false;
        Select_Lab_Number(search.strWo);
    }
}

bool Form_Rack::Requires_saving(QWidget* owner)
{
    bool stop = false;
    // Also a rating changed after the last save, or one a failed save kept,
    // is never dropped without the question.
    if ((Curr_Lab_Number.isEmpty() || Results_Saved) && !rackHoldsUnsavedRatings(Curr_Rack()))
        return stop;
    StatusKept kept(QStringLiteral("SAVE EDITED RESULTS?"));
    Form_AlertYesNo& box = Form_AlertYesNo::instance();
    box.Message = Save_Question;
    box.showModal(owner ? owner : this);
    const int answer = box.intInput;
    if (answer == Form_AlertYesNo::Answer_Yes) {
        // Nothing rated is dropped: a save that did not go through keeps
        // the technician on this rack.
        if (!Save_Steps())
            stop = true;
    } else if (answer != Form_AlertYesNo::Answer_No) {
        stop = true;
    }
    return stop;
}

bool Form_Rack::Save_Steps()
{
    if (Rack_Refused && !Debug_Mode) {
        Rack& rack = Curr_Rack();
        const QString holder = rack.Curr_Station.trimmed();
        if (rack.Last_Status_Outcome() == Rack::StatusOutcome::Answered)
            Show_Alert(QStringLiteral("Another station%1 holds rack %2; its results cannot be saved here.")
                           .arg(holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + QLatin1Char(')'),
                                rack.Rack_Desc.trimmed()));
        else
            Show_Alert(QStringLiteral("Rack %1 is not held by this station; its results cannot be saved here.")
                           .arg(rack.Rack_Desc.trimmed()));
        return false;
    }
    StatusKept kept(QStringLiteral("SAVING RESULTS"));
    Form_Test& test = Form_Test::instance();
    int failures = 0;
    if (!guard::run([&] { failures = test.Save_Results(); }))
        return false;
    guard::run([&] {
        if (test.AllSaved())
            setPicture(img_save, picture(img_save_idle));
    });
    if (failures > 0) {
        // One alert: what the database said, why the save stopped, and the
        // samples whose ratings are still only on this bench.
        Show_Alert(test.Failed_Save_Message);
        return false;
    }
    Results_Saved = true;
    return true;
}

void Form_Rack::img_save_Click()
{
    // Ratings left unsaved by an earlier save stay savable after their
    // position stopped being current.
    if (Curr_Pos == -1 && !rackHoldsUnsavedRatings(Curr_Rack()))
        return;
    Save_Steps();
}

void Form_Rack::img_Exit_Click()
{
    giveBackRack();
    Form_Login::instance().App_Exit();
}

void Form_Rack::giveBackRack()
{
    // Only a rack this station holds is given back.
    if (!Curr_Rack().Rack_id.isEmpty() && !Rack_Refused)
        guard::run([] { Curr_Rack().Rack_Status_Update(QStringLiteral("PUT")); });
}

bool Form_Rack::End_From_Login_Screen(QWidget* owner, const Employee& lockedBy)
{
    // The save and the release go under the technician logged in when the
    // station was locked (who may not be the one who rated every sample),
    // not whoever tried a password on the login screen since the lock.
    const Employee present = Curr_Employee();
    Curr_Employee() = lockedBy;
    // Only ratings not yet saved are asked about: a sample merely opened
    // holds nothing to lose.
    if (rackHoldsUnsavedRatings(Curr_Rack()) && Requires_saving(owner)) {
        Curr_Employee() = present;
        return false;
    }
    giveBackRack();
    return true;
}

void Form_Rack::lbl_exit_Click()
{
    if (!Requires_saving())
        img_Exit_Click();
}

void Form_Rack::Form_Unload() { Reset_Globals(); }

// ---------------------------------------------------------------- position selection

void Form_Rack::lbl_sample_Click(qint16& Index)
{
    if (Index < 0 || Index >= 20 || tag(lbl_sample[Index]).isEmpty())
        return;
    Rack_Pos_DeActivate(Curr_Pos);
    // A navigation gives the open position up without taking its highlight
    // off; left on, that cell would keep white as its own colour at the next
    // highlight and show its lab number white on white.
    if (Curr_Pos == -1 && lit_ != -1)
        Rack_Pos_DeActivate(lit_);
    StatusKept kept(Curr_Employee().stationKind() == StationKind::Visual
                        ? QStringLiteral("RETRIEVING SCREEN IMAGES")
                        : QStringLiteral("RETRIEVING SAMPLE TESTING DETAILS"));
    Rack& rack = Curr_Rack();
    rack.isRackLoggedOut(true);
    lbl_RackStatus->setText(rack.Rack_Status);
    Form_Test& test = Form_Test::instance();
    test.Quick_Hide();
    const QString labNumber = caption(lbl_sample[Index]).mid(2);
    if (test.Process_Sample(Index, labNumber, rack.Pos(Index + 1).Status)) {
        rack.Pos(Index + 1).isSaved = false;
        Results_Saved = false;
        Curr_Lab_Number = labNumber;
        Curr_Pos = Index;
        Rack_Pos_Activate(Index);
        test.Quick_Show(Index);
    } else {
        Curr_Lab_Number.clear();
        Curr_Pos = -1;
    }
}

void Form_Rack::Rack_Pos_Activate(qint16 Index)
{
    if (Index < 0 || Index >= 20)
        return;
    Saved_Back_Color = shp_sample[Index]->BackColor;
    lit_ = Index;
    shp_sample[Index]->BackColor = Color_White;
    shp_sample[Index]->changed();
    setTextColor(lbl_sample[Index], Color_Slate_2);
    setTextColor(lbl_Info[Index], Color_Slate_2);
    setTextColor(lbl_Result[Index], Color_Slate_2);
    setPicture(img_save, picture(img_save_on));
}

void Form_Rack::Rack_Pos_DeActivate(qint16 Index)
{
    if (Index < 0 || Index >= 20)
        return;
    if (Index == lit_)
        lit_ = -1;
    shp_sample[Index]->BackColor = Saved_Back_Color;
    shp_sample[Index]->changed();
    setTextColor(lbl_sample[Index], Color_White);
    setTextColor(lbl_Info[Index], Color_Amber);
    setTextColor(lbl_Result[Index], Color_White);
}

void Form_Rack::Select_Lab_Number(const QString& sLabNumber)
{
    for (qint16 i = 0; i < 20; ++i) {
        if (caption(lbl_sample[i]).mid(2, 8) == sLabNumber) {
            lbl_sample_Click(i);
            return;
        }
    }
}

QVariant Form_Rack::editedFrameColor(qint16 Index)
{
    RackPositions& position = Curr_Rack().Pos(Index + 1);
    Screen* rec = position.screen();
    if (rec && rec->wasProcessed())
        return Get_Position_Color(Index, false, QStringLiteral("DONE"), QString(), 1);
    return Get_Position_Color(Index, false, position.Status, position.Priority, position.Run_no);
}

void Form_Rack::lbl_status_update()
{
    if (Curr_Pos == -1)
        return;
    shp_sample[Curr_Pos]->BorderColor = fromRgbNumber(editedFrameColor(Curr_Pos));
    shp_sample[Curr_Pos]->changed();
}

// ---------------------------------------------------------------- priority filter

ClickLabel* Form_Rack::Get_Priority_Image(const QString& sPriority) const
{
    const QString p = sPriority.trimmed().toUpper();
    if (p == QLatin1String("RETEST"))
        return img_retest;
    if (p == QLatin1String("RUSH"))
        return img_rush;
    if (p == QLatin1String("URGENT"))
        return img_urgent;
    if (p == QLatin1String("CRITICAL"))
        return img_critical;
    return nullptr;
}

void Form_Rack::Set_Priority_Button(const QString& sPriority, bool isOn)
{
    const QString p = sPriority.trimmed().toUpper();
    struct Pictures {
        const char* priority;
        ClickLabel* button;
        ClickLabel* on;
        ClickLabel* idle;
    };
    const Pictures all[] = {{"RETEST", img_retest, img_retest_on, img_retest_idle},
                            {"RUSH", img_rush, img_rush_on, img_rush_idle},
                            {"URGENT", img_urgent, img_urgent_on, img_urgent_idle},
                            {"CRITICAL", img_critical, img_critical_on, img_critical_idle}};
    for (const Pictures& b : all)
        if (p == QLatin1String(b.priority))
            setPicture(b.button, picture(isOn ? b.on : b.idle));
}

void Form_Rack::Refresh_Priority()
{
    for (ClickLabel* button : {img_Priority, img_retest, img_rush, img_urgent, img_critical})
        button->hide();
    if (Station_Kind.isEmpty())
        return;
    Recordset answer = Curr_Rack().Get_Rack_Priority(installSettings::value(installSettings::Default_Lab_Code),
                                                     Station_Kind);
    img_Priority->show();
    int slot = 0;
    while (!answer.eof()) {
        const QString priority = answer.field(QStringLiteral("PRIORITY")).toString();
        ClickLabel* button = Get_Priority_Image(priority);
        // A priority without a button, or one already placed, takes no slot
        // (asked of the button itself: the screen is not shown at its start).
        if (button && button->isHidden() && slot < int(Priority_Left_.size())) {
            TwipsRect* r = button == img_retest ? &layout_.retest
                           : button == img_rush ? &layout_.rush
                           : button == img_urgent ? &layout_.urgent
                                                  : &layout_.critical;
            r->left = Priority_Left_[slot];
            placeWidget(button, *r);
            Set_Priority_Button(priority, false);
            button->show();
            ++slot;
        }
        answer.moveNext();
    }
    answer.close();
}

void Form_Rack::Find_Priority_Racks(const QString& sPriority)
{
    Recordset answer = Curr_Rack().Get_Samples(Station_Kind, sPriority);
    Racks_Found = false;
    Racks_Found = !answer.eof();
    if (!Racks_Found) {
        Show_Alert(No_Records);
        return;
    }
    answer.close();
    ClickLabel* button = Get_Priority_Image(sPriority);
    Set_Priority_Button(sPriority, true);
    ClickLabel* last = Last_Priority_Button_;
    if (last && button && picture(last) != picture(button) && picture(last) != picture(img_Priority))
        Set_Priority_Button(tag(last), false);
    if (button)
        Last_Priority_Button_ = button;
    Priority_Filter = sPriority;
    qint16 find = 2;
    bttn_Nav_Click(find);
}

void Form_Rack::img_Priority_Click()
{
    if (Station_Kind.isEmpty())
        return;
    Priority_Filter.clear();
    Refresh_Priority();
    qint16 prev = 0;
    bttn_Nav_Click(prev);
}
