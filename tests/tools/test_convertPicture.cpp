// The shipped picture converter, run as the picture dialog runs it: a frame
// in, a JPEG picture out; a wrong command line or an unreadable frame writes
// nothing and says so in its exit status.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the converter and returns its exit code; a timeout or failed start gives -1 and a crash
// gives -2, so neither can equal the statuses 0, 1 or 2 the tests expect.
int convert(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(BENCH_CONVERT), arguments);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// Each test gets a fresh temporary folder holding one 64 by 48 frame.
class Converter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder name has a blank, so a converter that splits paths at spaces fails here.
        ASSERT_TRUE(QDir(dir.path()).mkdir("picture share"));
        folder = dir.filePath("picture share") + "/";
        // A single flat colour lets the check read any pixel; the centre is used.
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(QColor(40, 90, 200));
        ASSERT_TRUE(frame.save(folder + "BTM_00012345_01.bmp", "BMP"));
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(Converter, WritesTheJpegPictureOfTheFrameInAFolderWithBlanks)
{
    ASSERT_EQ(convert({folder + "BTM_00012345_01.bmp", "-j", "--o", folder + "BTM_00012345_01.jpg"}), 0);
    QImage picture;
    ASSERT_TRUE(picture.load(folder + "BTM_00012345_01.jpg", "JPG"));
    EXPECT_EQ(picture.size(), QSize(64, 48));
    const QColor centre = picture.pixelColor(32, 24);
    // JPEG is lossy, so each channel may drift by up to 8 from the colour written.
    EXPECT_NEAR(centre.blue(), 200, 8);
    EXPECT_NEAR(centre.red(), 40, 8);
}

struct RefusalCase {
    const char* name;
    QStringList arguments;  // "@" stands for the picture folder
    int status;
    // Makes gtest print the case's name instead of its bytes.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class ConverterRefusal : public Converter, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ConverterRefusal, WritesNoPicture)
{
    QStringList arguments;
    // `a` is a copy, so replace() leaves the shared case untouched; folder ends in "/", so
    // "@OUT_01.jpg" becomes a file inside it and "@" alone becomes the folder itself.
    for (QString a : GetParam().arguments)
        arguments << a.replace("@", folder);
    EXPECT_EQ(convert(arguments), GetParam().status);
    // Every case names OUT_01.jpg as its output, so one check covers them all.
    EXPECT_FALSE(QFileInfo::exists(folder + "OUT_01.jpg"));
}

// The last argument names each instance after its case, such as
// CommandLines/ConverterRefusal.MissingFrame/MissingFrame.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ConverterRefusal,
    ::testing::Values(RefusalCase{"NoArguments", {}, 1},
                      RefusalCase{"OptionsOutOfOrder", {"@BTM_00012345_01.bmp", "--o", "-j", "@OUT_01.jpg"}, 1},
                      RefusalCase{"ExtraArgument", {"@BTM_00012345_01.bmp", "-j", "--o", "@OUT_01.jpg", "x"}, 1},
                      RefusalCase{"MissingFrame", {"@CLR_00012345_01.bmp", "-j", "--o", "@OUT_01.jpg"}, 2},
                      RefusalCase{"FrameIsNoImage", {"@", "-j", "--o", "@OUT_01.jpg"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
