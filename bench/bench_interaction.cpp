// How long the technician waits after a click, on the embedded laboratory
// database, offscreen, with the working screens up as after the first login
// at the visual station (demo laboratory, first rack taken):
//   - a click on a position of the rack until the test screen shows that
//     sample (the click, then every event it left queued, the repaint of
//     both screens among them);
//   - a choice on the rating panel until the rack cell is recoloured.
// Goal: under 16 ms each (one frame at 60 Hz).
#include "camera/cameraBackEnd.h"
#include "screensOnDemoLaboratory.h"
#include "labdb/demoData.h"
#include "labdb/embeddedDriver.h"
#include "racks/forms/Form_Rack.h"
#include "racks/rack.h"
#include "screening/forms/Form_Test.h"
#include "screening/forms/ratingPanel.h"
#include "screening/forms/thumbnails.h"
#include "screening/screen.h"
#include "station/commonModule.h"
#include "station/employee.h"
#include "station/forms/Form_Header.h"
#include "station/forms/Form_Login.h"
#include "station/forms/clickLabel.h"
#include "station/forms/formsUserInterface.h"
#include "station/installSettings.h"
#include "db/dbModule.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Samples that need pictures would open the picture dialog; the benchmark
// never opens them, and this dialog would close at once should one slip in.
class NoPictures : public PictureTaker {
public:
    QString showModal(QWidget*) override { return QString(); }
    void clearAction() override {}
};

struct Bench {
    QTemporaryDir dir;
    NoPictures pictures;
    QList<int> cells;  // 0-based cells of ready samples without pictures

    Bench()
    {
        pictureTaker::install(&pictures);
        showScreensOnDemoLaboratory(dir, 1001);
        settle();
        for (int i = 0; i < 20 && i < Curr_Rack().Pos.Count(); ++i)
            if (Curr_Rack().Pos(i + 1).Status == QLatin1String("READY") && !Curr_Rack().Pos(i + 1).doPicture)
                cells << i;
        if (cells.size() < 2) {
            std::fprintf(stderr, "the first demo rack has fewer than two ready samples without pictures\n");
            std::abort();
        }
    }

    static void settle()
    {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    void open(int cell)
    {
        click(Form_Rack::instance().lbl_sample[cell]);
        settle();
    }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

void BM_ClickPositionUntilTestScreenShowsIt(benchmark::State& state)
{
    Bench& b = bench();
    const int first = b.cells[0], second = b.cells[1];
    int next = first;
    for (auto _ : state) {
        b.open(next);
        if (commonModule::Curr_Pos != next) {
            state.SkipWithError("the clicked position did not open");
            break;
        }
        next = next == first ? second : first;
    }
}
BENCHMARK(BM_ClickPositionUntilTestScreenShowsIt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RatingChoiceUntilCellRecoloured(benchmark::State& state)
{
    Bench& b = bench();
    const int cell = b.cells[0];
    b.open(cell);
    RatingPanel& panel = Form_Test::instance().rating();
    Bench::click(panel.img_opt[3]);  // silt
    Bench::settle();
    int choice = 2;
    for (auto _ : state) {
        Bench::click(panel.img_rating[choice]);
        Bench::settle();
        choice = choice == 2 ? 3 : 2;
    }
    if (!Curr_Rack().Pos(cell + 1).screen() || !Curr_Rack().Pos(cell + 1).screen()->Edited)
        state.SkipWithError("the choice did not reach the sample's record");
}
BENCHMARK(BM_RatingChoiceUntilCellRecoloured)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The test screen prepares the picture dialog's cameras at its start; the
    // synthetic ones stand in, as no camera is part of these interactions.
    camera::use(camera::Kind::Synthetic);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
