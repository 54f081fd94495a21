/*
 * Builds the frameless header window across the top of the primary screen: a striped background, a
 * navy outlined panel, the login and document icons, and labels for the station, the technician
 * and a status line. The constructor only creates the widgets and places them provisionally.
 * Form_Load, handed to the loader, colours the bar, sizes it to the screen width, fills the labels
 * and lays out the panel for the full width. Resize_Panel can later re-place the panel, the
 * document icon and the status line together for another width. A click on the login icon or on
 * the technician's name opens the login splash, and the document icon opens the work instruction
 * inside guard::run.
 */
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/formatLabel.h"
#include "station/guard.h"
#include "station/isoModule.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
LoadedForm<Form_Header> loaded;

// Design, twips.
constexpr int Bar_Height = 1125;
constexpr int Panel_Left = 90, Panel_Top = 240, Panel_Height = 855;
constexpr int Panel_Border = 3;  // pixels
constexpr int Icon_Size = 630;
constexpr int Login_Left = 240;
constexpr int Iso_Top = 330;
constexpr int Station_Top = 270, Station_Width = 6135, Station_Height = 495;
constexpr int User_Top = 750, User_Width = 3015, User_Height = 255;
constexpr int Status_Top = 840, Status_Width = 5655, Status_Height = 255;
const QSize Icon_Pixels(42, 42);
}  // namespace

Form_Header& Form_Header::instance()
{
    // Besides the factory, the loader gets a function that runs Form_Load on the header; without
    // it the colours, bar size and captions stay unset.
    return loaded.instance([] { return new Form_Header(); }, [](Form_Header& header) { header.Form_Load(); });
}

bool Form_Header::isLoaded() { return loaded.isLoaded(); }

Form_Header::Form_Header() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Header"));

    // The panel starts with zero width; its width comes only from Resize_Panel.
    shp_mainPanel = new OutlineShape(this, QStringLiteral("shp_mainPanel"), Panel_Border);
    shp_mainPanel->Opaque = true;
    shp_mainPanel->setGeometry(twips::rect(Panel_Left, Panel_Top, 0, Panel_Height));

    img_Login = new ClickLabel(this, QStringLiteral("img_Login"));
    img_Login->setPixmap(pictures::render(QStringLiteral(":/images/station/login.svg"), Icon_Pixels));
    // Top 0 is provisional; Form_Load re-centres the icon on the panel's height.
    img_Login->setGeometry(twips::rect(Login_Left, 0, Icon_Size, Icon_Size));
    img_Login->setCursor(Qt::PointingHandCursor);
    img_Login->setTransparent(true);
    connect(img_Login, &ClickLabel::clicked, this, [this] { img_Login_Click(); });

    img_iso = new ClickLabel(this, QStringLiteral("img_iso"));
    img_iso->setPixmap(pictures::render(QStringLiteral(":/images/station/document.svg"), Icon_Pixels));
    // Left 0 is provisional; Resize_Panel moves the icon to the panel's right end.
    img_iso->setGeometry(twips::rect(0, Iso_Top, Icon_Size, Icon_Size));
    img_iso->setCursor(Qt::PointingHandCursor);
    img_iso->setTransparent(true);
    connect(img_iso, &ClickLabel::clicked, this, [this] { img_iso_Click(); });

    lbl_Station = new QLabel(this);
    lbl_Station->setObjectName(QStringLiteral("lbl_Station"));
    // Left 0 here and for the technician's name holds until Form_Load places both right of the
    // login icon; the status line's left comes from Resize_Panel.
    lbl_Station->setGeometry(twips::rect(0, Station_Top, Station_Width, Station_Height));

    lbl_UserDesc = new ClickLabel(this, QStringLiteral("lbl_UserDesc"));
    lbl_UserDesc->setTransparent(true);
    lbl_UserDesc->setGeometry(twips::rect(0, User_Top, User_Width, User_Height));
    lbl_UserDesc->setCursor(Qt::PointingHandCursor);
    // The technician's name is a second way to reach the same login click.
    connect(lbl_UserDesc, &ClickLabel::clicked, this, [this] { img_Login_Click(); });

    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    lbl_Status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_Status->setGeometry(twips::rect(0, Status_Top, Status_Width, Status_Height));

    for (QLabel* label : {lbl_Station, lbl_Status})
        label->setAttribute(Qt::WA_TranslucentBackground);
    // Names and status texts come from the database: shown as written, never
    // read as markup.
    for (QLabel* label : {lbl_Station, static_cast<QLabel*>(lbl_UserDesc), lbl_Status})
        label->setTextFormat(Qt::PlainText);
}

void Form_Header::Form_Load()
{
    using namespace commonModule;
    // The bar stands at the top left of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the bar falls back to a 1280 by 1024 area at the origin.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    // The panel's colours.
    shp_mainPanel->BackColor = Color_Navy;
    shp_mainPanel->BorderColor = Color_Border;
    // Back colour, full screen width, design height.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(Color_Slate));
    setPalette(palette);
    // The width is the screen's full width in pixels; the height is the design's 1125 twips
    // converted to pixels.
    setGeometry(area.left(), area.top(), area.width(), twips::toPixelsY(Bar_Height));
    // Styles, keeping the captions.
    Format_Label(lbl_UserDesc, QString(), QStringLiteral("Arial"), 10, true, Color_White);
    Format_Label(lbl_Station, QString(), QStringLiteral("Arial"), 22, true, Color_Amber);
    Format_Label(lbl_Status, QString(), QStringLiteral("Arial"), 8, true, Color_White);
    // The station and technician known so far.
    showStation();
    showUser();
    // Login icon centred on the panel's height.
    const int iconTop = int(std::lround(Panel_Top + Panel_Height / 2.0 - Icon_Size / 2.0));
    img_Login->setGeometry(twips::rect(Login_Left, iconTop, Icon_Size, Icon_Size));
    // Station and user right of the icon.
    const int textLeft = Login_Left + Icon_Size + 5 * twips::perPixelX();
    lbl_Station->setGeometry(twips::rect(textLeft, Station_Top, Station_Width, Station_Height));
    lbl_UserDesc->setGeometry(twips::rect(textLeft, User_Top, User_Width, User_Height));
    // Until the test screen lays the bar out, the panel spans the bar.
    Resize_Panel(twips::fromPixelsX(area.width()) - 2 * Panel_Left);
}

void Form_Header::Resize_Panel(int panelWidthTwips)
{
    shp_mainPanel->setGeometry(twips::rect(Panel_Left, Panel_Top, panelWidthTwips, Panel_Height));
    // The icon's left sits 1.2 icon widths before the panel's right end, leaving a fifth of an
    // icon clear: for a 10000-twip panel, 90 + 10000 − 756 = 9334.
    const int isoLeft = int(std::lround(Panel_Left + panelWidthTwips - 1.2 * Icon_Size));
    img_iso->setGeometry(twips::rect(isoLeft, Iso_Top, Icon_Size, Icon_Size));
    // The status line ends a tenth of an icon (63 twips) before the icon: with the icon at 9334
    // its left is 9334 − 63 − 5655 = 3616, and its right-aligned text reads up to that gap.
    const int statusLeft = isoLeft - int(std::lround(Icon_Size * 0.1)) - Status_Width;
    lbl_Status->setGeometry(twips::rect(statusLeft, Status_Top, Status_Width, Status_Height));
}

void Form_Header::showUser()
{
    // Curr_Employee is read on each call, so showUser must run again after a change of technician.
    lbl_UserDesc->setText(Curr_Employee().Full_name.toLower());
}

void Form_Header::showStation()
{
    // " STATION " keeps its trailing space; the bracketed kind follows only when Station_Kind is
    // non-blank after trimming, giving "<station> STATION [ <kind> ]".
    QString caption = Curr_Employee().Station + QStringLiteral(" STATION ");
    const QString kind = commonModule::Station_Kind.trimmed();
    if (!kind.isEmpty())
        caption += QStringLiteral("[ ") + kind + QStringLiteral(" ]");
    lbl_Station->setText(caption);
}

void Form_Header::img_Login_Click()
{
    Form_Login::instance().showSplash();
}

void Form_Header::img_iso_Click()
{
    // Station_Kind is read at click time, so the document follows a later change of kind.
    guard::run([] { isoModule::Open_ISO_Document(commonModule::Station_Kind); });
}

void Form_Header::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The window colour set in Form_Load fills first, then 8 by 5 pixel stripe tiles cover the
    // whole bar.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Two grey rows, three black ones, over the whole bar.
    painter.drawTiledPixmap(rect(), pictures::render(QStringLiteral(":/images/station/header_stripes.svg"), QSize(8, 5)));
}
