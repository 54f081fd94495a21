#include "labdb/embeddedDriver.h"
#include "camera/cameraBackEnd.h"
#include "app/workingScreens.h"
#include "screening/forms/Form_CamConfig.h"
#include "station/forms/Form_Login.h"
#include "station/forms/formsUserInterface.h"
#include "station/forms/guardedApplication.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    station::installFontSubstitutions();
    station::installFormsUserInterface();
    // A connection string naming the embedded stand-in goes there; every
    // other one goes to the ODBC driver manager.
    labdb::registerEmbeddedDriver();
    app::installWorkingScreens();
    // The bench's cameras, or the synthetic ones the settings ask for; the
    // visual station asks for the camera roles before it is taken.
    camera::chooseAtStart();
    Form_CamConfig::installInChooser();
    if (!Form_Login::instance().Form_Load())
        return 0;
    return app.exec();
}
