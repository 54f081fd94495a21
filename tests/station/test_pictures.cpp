// The striped background painted from one repeating strip looks exactly like
// the whole picture rendered at its full size, on devices smaller and larger
// than the picture.
#include "station/forms/pictures.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const QString Stripes = QStringLiteral(":/images/racks/rack_stripes.svg");
const QSize PictureSize(2000, 2000);

struct Device {
    const char* name;
    QSize size;
};

void PrintTo(const Device& device, std::ostream* os)
{
    *os << device.name << " " << device.size.width() << "x" << device.size.height();
}

class RepeatingRowsTest : public ::testing::TestWithParam<Device> {};

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(74, 80, 85));   // the screens' slate, under the stripes
    return image;
}

TEST_P(RepeatingRowsTest, LooksLikeTheWholePicture)
{
    const QSize size = GetParam().size;
    QImage whole = blank(size);
    {
        QPainter painter(&whole);
        painter.drawPixmap(0, 0, pictures::render(Stripes, PictureSize));
    }
    QImage repeated = blank(size);
    {
        QPainter painter(&repeated);
        pictures::paintRepeatingRows(painter, Stripes, PictureSize, pictures::StripesPeriod);
    }
    ASSERT_FALSE(whole.isNull());
    // Both stripe colours show, so the comparison is not between two empty pictures.
    EXPECT_NE(whole.pixel(0, 0), whole.pixel(0, 3));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); x += 97)
            ASSERT_EQ(repeated.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y;
    EXPECT_EQ(repeated, whole);
}

INSTANTIATE_TEST_SUITE_P(Devices, RepeatingRowsTest,
                         ::testing::Values(Device{"WholePicture", {2000, 2000}}, Device{"SmallWindow", {1024, 768}},
                                           Device{"LargerThanThePicture", {2100, 2050}},
                                           Device{"LessThanOnePeriodHigh", {300, 3}}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
