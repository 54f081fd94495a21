#pragma once
// The seams of the forms library on top of TestSeams, for widget tests: the
// forms a test loaded are unloaded, and the hooks of the login form, the
// station chooser and the test screen, the test screen's camera roles and
// the camera kind are put back when the test ends.  A new form or form hook
// is put back in restoreForms().
//
// The rack chooser's automatic choice comes at once in widget tests (the
// program waits a second); a test of that pause sets it back.
#include "camera/cameraBackEnd.h"
#include "racks/forms/Form_Priority.h"
#include "racks/forms/Form_Rack.h"
#include "racks/forms/form_Search.h"
#include "screening/forms/Form_CamConfig.h"
#include "screening/forms/Form_Pictures.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/thumbnails.h"
#include "station/forms/Form_Alert.h"
#include "station/forms/Form_Enter.h"
#include "station/forms/Form_KeyInput.h"
#include "station/forms/Form_Login.h"
#include "support/testSeams.h"

class FormSeams : public TestSeams {
public:
    FormSeams() { Form_Search::setAutomaticChoicePause(std::chrono::milliseconds(0)); }
    ~FormSeams() override
    {
        restoreForms();
        Form_Search::setAutomaticChoicePause(Form_Search::Automatic_Choice_Pause);
    }

    // The rack chooser picks by itself after `pause`.
    void automaticChoicePause(std::chrono::milliseconds pause) { Form_Search::setAutomaticChoicePause(pause); }

    // The working screens after the first login are started by `starter`.
    void workingScreensStarter(std::function<void()> starter)
    {
        Form_Login::setWorkingScreensStarter(std::move(starter));
    }
    // The visual station's camera set-up is `setup`.
    void cameraSetup(Form_Enter::CameraSetup setup) { Form_Enter::setCameraSetup(std::move(setup)); }
    // The test screen's picture dialog is `taker` (kept by the caller for
    // the whole test); nullptr lets the test screen's load install the real
    // one.
    void pictureTaker(PictureTaker* taker) { ::pictureTaker::install(taker); }
    // New camera controls are of `kind`.
    void cameraKind(camera::Kind kind) { camera::use(kind); }

    void restore()
    {
        restoreForms();
        TestSeams::restore();
    }

private:
    // The camera kind the test program chose.
    const camera::Kind cameraKind_ = camera::current();

    void restoreForms()
    {
        Form_Search::unload();
        Form_Search::setAutomaticChoicePause(std::chrono::milliseconds(0));
        Form_Priority::unload();
        Form_Rack::unloadForTests();
        Form_Test::unloadForTests();
        ::pictureTaker::install(nullptr);
        Form_Pictures::unloadForTests();
        Form_Test::iCameraColor = QVariant();
        Form_Test::iCameraBottom = 0;
        Form_KeyInput::unload();
        Form_Alert::unload();
        // The chooser first: leaving the visual station unloads the camera
        // set-up through the hook.
        Form_Enter::unload();
        Form_Enter::setCameraSetup({});
        Form_CamConfig::unload();
        camera::use(cameraKind_);
        Form_Login::instance().resetForTests();
        Form_Login::setWorkingScreensStarter({});
        Form_Login::setEndingCheck({});
    }
};
