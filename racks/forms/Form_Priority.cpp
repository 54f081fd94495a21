/*
 * Shows a modal, borderless chooser with five priority options and a close box over a painted
 * face, kept as a single instance loaded on first use. Clicking an option stores its tag and
 * description, sets bSelected and hides the dialog; the close box hides it with bSelected cleared.
 * The dialog's place is kept in twips: Form_Unload saves it in the statics and Form_Load moves the
 * dialog back there.
 */
#include "racks/forms/Form_Priority.h"
#include "station/forms/clickLabel.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/forms/loadedForm.h"
#include <QPainter>
#include <cmath>

namespace {
// Holds the one instance: instance() creates it and runs Form_Load the first time, and unload()
// runs Form_Unload before it goes.
LoadedForm<Form_Priority> loaded;
}
qint16 Form_Priority::intPriorityWin_Left = 0;
qint16 Form_Priority::intPriorityWin_Top = 0;

namespace {
struct Option {
    const char* tag;
    int left, top, width, height;  // twips
};
// Each entry's tag is copied into its label's Tag property and read back on click; the first,
// empty tag is the default option.
const Option Options[] = {{"", 900, 240, 2205, 900},
                          {"RUSH", 900, 1215, 2205, 900},
                          {"CRITICAL", 900, 2205, 2205, 900},
                          {"URGENT", 900, 3165, 2205, 900},
                          {"RETEST", 900, 4140, 2205, 900}};
}  // namespace

Form_Priority& Form_Priority::instance()
{
    return loaded.instance([] { return new Form_Priority(); }, [](Form_Priority& filter) { filter.Form_Load(); });
}

bool Form_Priority::isLoaded() { return loaded.isLoaded(); }

void Form_Priority::unload()
{
    loaded.unload([](Form_Priority& filter) { filter.Form_Unload(); });
}

Form_Priority::Form_Priority() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Priority"));
    setModal(true);
    setFixedSize(twips::toPixelsX(4500), twips::toPixelsY(5250));
    for (int i = 0; i < 5; ++i) {
        const Option& o = Options[i];
        lbl_opt[i] = new ClickLabel(this, QStringLiteral("lbl_opt_%1").arg(i));
        lbl_opt[i]->setTransparent(true);
        lbl_opt[i]->setProperty("Tag", QString::fromLatin1(o.tag));
        lbl_opt[i]->setGeometry(twips::rect(o.left, o.top, o.width, o.height));
        // The index is captured by value, so each label reports its own place in Options.
        connect(lbl_opt[i], &ClickLabel::clicked, this, [this, i] { lbl_opt_Click(i); });
    }
    lbl_exit = new ClickLabel(this, QStringLiteral("lbl_exit"));
    lbl_exit->setTransparent(true);
    lbl_exit->setGeometry(twips::rect(3720, 120, 615, 615));
    connect(lbl_exit, &ClickLabel::clicked, this, [this] { lbl_exit_Click(); });
}

Form_Priority::~Form_Priority() { loaded.forget(this); }

void Form_Priority::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pictures::render(QStringLiteral(":/images/racks/rack_priority_face.svg"),
                                              QSize(300, 350)));
}

void Form_Priority::Form_Load()
{
    // With no pick, the empty code falls through Describe_Priority to the "Default" description.
    if (strPriority.isEmpty())
        strPriority_desc = Describe_Priority(strPriority);
    // The statics stay 0 until the first unload, so the first load puts the dialog at the top-left
    // corner.
    move(twips::toPixelsX(intPriorityWin_Left), twips::toPixelsY(intPriorityWin_Top));
}

void Form_Priority::Form_Unload()
{
    // Pixels are turned back into twips and rounded to the nearest whole twip before being stored.
    intPriorityWin_Left = qint16(std::lround(double(twips::fromPixelsX(x()))));
    intPriorityWin_Top = qint16(std::lround(double(twips::fromPixelsY(y()))));
}

void Form_Priority::lbl_opt_Click(int Index)
{
    bSelected = true;
    strPriority = lbl_opt[Index]->property("Tag").toString();
    strPriority_desc = Describe_Priority(strPriority);
    hide();
}

void Form_Priority::lbl_exit_Click()
{
    // strPriority keeps its earlier value; only bSelected tells the caller that nothing was
    // picked.
    bSelected = false;
    hide();
}

QString Form_Priority::Describe_Priority(const QString& code)
{
    const QString crlf = QStringLiteral("\r\n");
    if (code == QLatin1String("RUSH"))
        return QStringLiteral("Rush") + crlf + QStringLiteral("All rush samples");
    if (code == QLatin1String("CRITICAL"))
        return QStringLiteral("Critical") + crlf + QStringLiteral("Samples rated severe");
    if (code == QLatin1String("URGENT"))
        return QStringLiteral("Urgent") + crlf + QStringLiteral("Old samples");
    if (code == QLatin1String("RETEST"))
        return QStringLiteral("Retest") + crlf + QStringLiteral("QC related samples");
    // Any other code, including the empty one and lower-case tags, gets the default description.
    return QStringLiteral("Default") + crlf + QStringLiteral("All Samples");
}
