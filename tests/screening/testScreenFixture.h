#pragma once
// The test screen started at a station against the embedded laboratory
// database: one rack, RACK-A, whose samples the test puts in first; the
// picture dialog is a stand-in that answers as told and counts its showings.
#include "racks/rackScreenFixture.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/cameraGroup.h"
#include "screening/forms/ratingPanel.h"
#include "screening/forms/statusMarks.h"
#include "screening/forms/testScreenLayout.h"
#include "screening/forms/thumbnails.h"
#include "station/forms/clickLabel.h"
#include <QPushButton>

class AnsweringPictureDialog : public PictureTaker {
public:
    QString showModal(QWidget*) override
    {
        ++shown;
        return answer;
    }
    void clearAction() override { answer.clear(); }
    QString answer = QStringLiteral("PICTURE");
    int shown = 0;
};

class TestScreenTest : public RackScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RackScreenTest::SetUp());
        labdb::addRack(file, {1, "RACK-A", "LAB1", false});
        seams.pictureTaker(&dialog);
    }

    // A sample at `position` (1-based) whose test for `station` is ready.
    void addSample(int position, const QString& station, const QString& component = "HYD",
                   bool doPicture = false, const QString& status = "READY")
    {
        const int labId = 100 + position;
        QList<labdb::TestRow> tests{{station, 1, status, station == "VISUAL" && doPicture}};
        if (station == "SPAT" && doPicture)
            tests << labdb::TestRow{"VISUAL", 1, "READY", true};
        labdb::addSample(file, {labId, QString("%1").arg(labId, 8, 10, QChar('0')), "LAB1", 1, position,
                                "NORMAL", component, "HYDRAULIC", "12.5", QDateTime(QDate(2024, 3, 1), QTime(8, 30)),
                                tests});
    }

    // Starts the working screens at `station` (the test screen's load
    // starts the rack screen, which takes RACK-A).
    Form_Test& start(const QString& station)
    {
        Form_Login::instance().UserStation = station;
        commonModule::Station_Kind = station;
        Form_Test& test = Form_Test::instance();
        return test;
    }

    // Opens position `index` (0-based) as a click on its cell does.
    void open(qint16 index)
    {
        Form_Rack::instance().lbl_sample_Click(index);
    }

    Screen* current() { return RatingPanel::currentRecord(); }

    AnsweringPictureDialog dialog;
};

// Widgets shown by the test screen's own rules: hidden only by explicit
// hiding, whatever the visibility of the windows around them.
inline bool shows(const QWidget* w) { return !w->isHidden(); }
