#include "station/forms/Form_Enter.h"
#include "station/forms/pictures.h"
#include "station/forms/twips.h"
#include "station/stationKind.h"
#include "station/forms/loadedForm.h"
#include <QCloseEvent>
#include <QPushButton>

namespace {
LoadedForm<Form_Enter> loaded;
Form_Enter::CameraSetup& cameraSetup()
{
    static Form_Enter::CameraSetup setup;
    return setup;
}

struct ButtonDesign {
    const char* caption;
    const char* tag;
    int left, top;
};
const ButtonDesign Buttons[3] = {
    {"visual inspection", "VISUAL", 330, 300},
    {"spat for water", "SPAT", 330, 1590},
    {"E&xit", "EXIT", 300, 3300},
};
}  // namespace

Form_Enter& Form_Enter::instance()
{
    return loaded.instance([] { return new Form_Enter(); });
}

void Form_Enter::unload()
{
    loaded.unload([](Form_Enter& chooser) {
        // The camera set-up dialog goes with the chooser once the visual
        // station was taken (its cameras are released with it).
        if (stationKindOf(chooser.action) == StationKind::Visual && cameraSetup().unload)
            cameraSetup().unload();
    });
}

QString Form_Enter::applicationTitle() { return QStringLiteral("Velmoraft Screening Application"); }

void Form_Enter::setCameraSetup(CameraSetup setup) { cameraSetup() = std::move(setup); }

Form_Enter::Form_Enter() : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form_Enter"));
    setWindowTitle(applicationTitle());
    setModal(true);
    setFixedSize(twips::toPixelsX(5655), twips::toPixelsY(4815));
    setStyleSheet(QStringLiteral("QDialog#Form_Enter { background: rgb(240, 240, 240); }"));

    QFont font(QStringLiteral("Arial"), 18);
    font.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(Buttons[i].caption), this);
        button->setObjectName(QStringLiteral("cmd_screen_%1").arg(i));
        button->setProperty("Tag", QString::fromLatin1(Buttons[i].tag));
        button->setProperty("Index", i);
        button->setFont(font);
        button->setAutoDefault(false);
        button->setGeometry(twips::rect(Buttons[i].left, Buttons[i].top, 4905, 1095));
        connect(button, &QPushButton::clicked, this, [this, i] { cmd_screen_Click(i); });
        cmd_screen[i] = button;
    }
    setTabOrder(cmd_screen[0], cmd_screen[1]);
    setTabOrder(cmd_screen[1], cmd_screen[2]);
}

int Form_Enter::exec()
{
    action.clear();
    pictures::centre(this);
    cmd_screen[0]->setFocus();
    return QDialog::exec();
}

QString Form_Enter::runCameraSetup()
{
    // The camera set-up dialog asks which camera shows the colour view.  While
    // no camera set-up is installed the visual station goes on as if the
    // technician had given the roles.
    if (cameraSetup().show)
        return cameraSetup().show(this);
    return QStringLiteral("COLOR");
}

void Form_Enter::cmd_screen_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    const QString tag = cmd_screen[index]->property("Tag").toString();
    if (stationKindOf(tag) != StationKind::Visual) {
        action = tag;
        done(QDialog::Accepted);
        return;
    }
    if (runCameraSetup() != QLatin1String("EXIT")) {
        action = stationCode(StationKind::Visual);
        done(QDialog::Accepted);
    }
    // "Cancel" in the camera set-up: the chooser stays open for another choice.
}

void Form_Enter::closeEvent(QCloseEvent* event)
{
    // Closed without a choice: the action stays empty.
    QDialog::closeEvent(event);
}
