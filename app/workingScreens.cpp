// At the first successful login the working screens start with the test
// screen, whose start brings up the rack screen, which takes the first rack
// and shows the header bar and the test screen; the rack screen itself is
// shown last.  A later login shows the registered screens again.  The racks
// they load hold the test screen's records at the screening stations.
#include "app/workingScreens.h"
#include "racks/forms/Form_Rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/screen.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"

namespace app {

void startWorkingScreens()
{
    Form_Test& test = Form_Test::instance();
    test.show();
    test.ReActivate();
    Form_Header::instance().show();
    Form_Rack& rack = Form_Rack::instance();
    rack.show();
    Form_Login& login = Form_Login::instance();
    login.registerWorkingScreen(&rack);
    login.registerWorkingScreen(&test);
}

void installWorkingScreens()
{
    screening::useScreenRecords();
    Form_Login::setWorkingScreensStarter(startWorkingScreens);
    Form_Login::setEndingCheck([] {
        if (!Form_Rack::isLoaded())
            return true;
        Form_Login& login = Form_Login::instance();
        return Form_Rack::instance().End_From_Login_Screen(&login, login.lockedBy());
    });
}
}  // namespace app
