#include "station/Form_Login.h"
#include "station/formsUserInterface.h"
#include "station/guardedApplication.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    station::installFontSubstitutions();
    station::installFormsUserInterface();
    if (!Form_Login::instance().Form_Load())
        return 0;
    return app.exec();
}
