#include "labdb/embeddedDriver.h"
#include "racks/rackScreenStart.h"
#include "station/Form_Login.h"
#include "station/formsUserInterface.h"
#include "station/guardedApplication.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    station::installFontSubstitutions();
    station::installFormsUserInterface();
    // A connection string naming the embedded stand-in goes there; every
    // other one goes to the ODBC driver manager.
    labdb::registerEmbeddedDriver();
    racks::installWorkingScreens();
    if (!Form_Login::instance().Form_Load())
        return 0;
    return app.exec();
}
