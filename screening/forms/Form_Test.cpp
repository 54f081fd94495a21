#include "screening/forms/Form_Test.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/screen.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/commonModule.h"
#include "db/dbConnection.h"
#include "station/forms/clickLabel.h"
#include "station/employee.h"
#include "station/forms/formatLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include <QCheckBox>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace commonModule;

namespace {
// Design places of the panel's controls that the layout beside the rack
// screen reads (twips).
constexpr int WinOpt0_Top = 1260;
constexpr int WinOpt0_Width = 4185;
constexpr int SetNormal1_Top = 180;

QRect screenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
}
}  // namespace

Form_Test* Form_Test::the_ = nullptr;

Form_Test& Form_Test::instance()
{
    if (!the_) {
        the_ = new Form_Test();
        the_->Form_Load();
    }
    return *the_;
}

bool Form_Test::isLoaded() { return the_ != nullptr; }

void Form_Test::unloadForTests()
{
    delete the_;
    the_ = nullptr;
}

QString Form_Test::statusPicture(const QString& mark, int item)
{
    return QStringLiteral(":/images/racks/rack_status_%1_%2.svg")
        .arg(mark, item == 0 ? QStringLiteral("done") : QStringLiteral("ready"));
}

Form_Test::Form_Test() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Test"));
    chk_debug = new QCheckBox(QStringLiteral("debug"), this);
    chk_debug->setObjectName(QStringLiteral("chk_debug"));
    chk_debug->setChecked(false);
    chk_debug->hide();
    const QSize mark(32, 26);
    for (int item = 0; item < 2; ++item) {
        img_screen[item] = pictures::render(statusPicture(QStringLiteral("screen"), item), mark);
        img_water[item] = pictures::render(statusPicture(QStringLiteral("water"), item), mark);
        img_capture[item] = pictures::render(statusPicture(QStringLiteral("capture"), item), mark);
    }
}

Form_Test::~Form_Test()
{
    if (the_ == this)
        the_ = nullptr;
}

void Form_Test::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(Color_Slate));
    static const QPixmap stripes =
        pictures::render(QStringLiteral(":/images/racks/rack_stripes.svg"), QSize(2000, 2000));
    painter.drawPixmap(0, 0, stripes);
}

void Form_Test::Form_Load()
{
    // The station chosen at start, before the rack screen starts: the rack
    // chooses the sample record class from it.
    Curr_Employee().Station = Form_Login::instance().UserStation;
    Form_Header::instance().showStation();
    Debug_Mode = chk_debug->isChecked();
    // First use of the rack screen: it starts here.
    Form_Rack::instance().Save_bttn_toggle(false);
}

void Form_Test::Init()
{
    update();
    Resize_Interface();
}

void Form_Test::Resize_Interface()
{
    Form_Rack& rack = Form_Rack::instance();
    Form_Header& header = Form_Header::instance();
    const int py = twips::perPixelY(), px = twips::perPixelX();
    const QRect screen = screenGeometry();
    const int headerTop = twips::fromPixelsY(header.y());
    const int headerHeight = twips::fromPixelsY(header.height());
    const int mainPanelLeft = header.shp_mainPanel ? twips::fromPixelsX(header.shp_mainPanel->x()) : 0;

    move(x(), 0);
    rack.setTwipsTop(headerHeight - py);
    rack.Resize_Rack(0, WinOpt0_Top - (int(rack.layout().rackPanel.top) + rack.twipsTop()));
    move(twips::toPixelsX(Test_Panel_Left), y());
    setGeometry(x(), y(), screen.width() - x(), screen.height());
    header.Resize_Panel(twips::fromPixelsX(x()) + WinOpt0_Width - mainPanelLeft);
    rackDrawing::RackLayout& l = rack.layout();
    l.exit.top = l.rackPanel.bottom() + 2 * l.exitLabel.height;
    l.exit.left = l.rackPanel.left;
    l.exitLabel.top = l.exit.top - 10 * py;
    l.exitLabel.left = l.exit.left - 10 * px;
    rack.applyLayout();
    rack.setTwipsHeight(twips::fromPixelsY(screen.height()));
    move(x(), twips::toPixelsY(headerTop + headerHeight));
    move(twips::toPixelsX(twips::fromPixelsX(rack.x()) + int(l.rackPanel.right()) + 10 * px), y());
    rack.Resize_Rack(0, 2 * int(l.priority.height));
    rack.resize(rack.width(), height());
    Align_With_Rack();
    header.Resize_Panel(twips::fromPixelsX(screen.width()) - 2 * mainPanelLeft);
}

void Form_Test::Align_With_Rack()
{
    Form_Rack& rack = Form_Rack::instance();
    rackDrawing::RackLayout& l = rack.layout();
    rack.setTwipsTop(twips::fromPixelsY(y()));
    l.save.top = SetNormal1_Top;
    l.save.left = l.rackPanel.right() - l.save.width;
    rack.img_save->show();
    l.exitLabel.top = l.rackPanel.bottom() + 10 * twips::perPixelY();
    l.exitLabel.width = l.exit.width;
    l.exitLabel.height = l.exit.height;
    l.exitLabel.left = l.exit.left;
    rack.lbl_exit->show();
    l.exit.left = l.exitLabel.left;
    l.exit.top = l.exitLabel.top;
    rack.img_Exit->show();
    rack.applyLayout();
}

void Form_Test::User_Login() {}
void Form_Test::ReActivate() {}
void Form_Test::Hibernate() {}
void Form_Test::After_Login() {}
void Form_Test::User_Logout() {}
void Form_Test::Nav_Start() {}

void Form_Test::Nav_End() { Curr_Pos = -1; }

void Form_Test::Rack_OnClick() {}

void Form_Test::Quick_Hide() {}

bool Form_Test::Process_Sample(qint16 Index, const QVariant& sSampleID, const QString& sStatus)
{
    if (sStatus.isEmpty())
        return false;
    if (Curr_Pos != -1)
        Form_Rack::instance().lbl_status_update();
    Form_Rack::instance().Save_bttn_toggle(true);
    return true;
}

void Form_Test::Quick_Show(qint16& Index) {}

bool Form_Test::Rack_Refresh(bool bIsStartUp) { return true; }

QString Form_Test::Sample_Component_String(const QVariant& Index)
{
    static const QStringList engines = {"AENG", "AR", "DE", "EMD", "GE", "GRE", "MD", "MENG", "NE", "PE"};
    try {
        const int item = Index.toInt();
        if (item == 0)
            return QString();
        return engines.contains(Curr_Rack().Pos(item).Component_Code) ? QStringLiteral("ENG") : QString();
    } catch (...) {
        return QString();
    }
}

int Form_Test::Save_Results()
{
    Quick_Hide();
    Failed_Lab_Numbers.clear();
    Rack& rack = Curr_Rack();
    const Employee& employee = Curr_Employee();
    Form_Rack& rackScreen = Form_Rack::instance();
    const int n = rack.Pos.Count();
    int failures = 0;
    bool unreachable = false;
    for (int i = 1; i <= n; ++i) {
        RackPositions& position = rack.Pos(i);
        Screen* rec = position.screen();
        bool saved = false;
        // Once the database cannot be reached, the rest are not tried: each
        // would wait for its own connection to fail.
        if (rec && !unreachable) {
            try {
                saved = rec->Save_Screen(employee.Emp_Num, employee.Station);
            } catch (const db::ConnectionError&) {
                unreachable = true;
            } catch (const std::exception&) {
                saved = false;
            }
        }
        if (saved) {
            position.Status = rec->Status;
            position.Priority = rec->Priority;
        } else if (position.Lab_Id != QLatin1String("0")) {
            ++failures;
            const QString labNumber = position.Sample_Desc.trimmed();
            Failed_Lab_Numbers << (labNumber.isEmpty() ? position.Lab_Id.trimmed() : labNumber);
        }
        rackScreen.Init_Rack_Position(qint16(i - 1));
        if (i - 1 == Curr_Pos && position.Status == QLatin1String("DONE"))
            Curr_Pos = -1;
    }
    if (failures == 0)
        Set_Panel_State(QStringLiteral("idle"));
    return failures;
}

bool Form_Test::AllSaved()
{
    for (const auto& position : Curr_Rack().Pos) {
        const SampleRecord* rec = position->Rec.get();
        const bool finished = rec && (rec->isEmpty || rec->Status == QLatin1String("DONE") ||
                                      rec->Status == QLatin1String("PENDING"));
        if (!finished)
            return false;
    }
    return true;
}

void Form_Test::Set_Panel_State(const QString& sState)
{
    Q_UNUSED(sState);
}
