#include <gtest/gtest.h>
#include <QImage>

namespace {

struct PictureCase
{
    const char* path;
    QSize size;
};

class Pictures : public ::testing::TestWithParam<PictureCase>
{
};

// The pictures are compiled into the programs that link the window library.
TEST_P(Pictures, LoadFromTheResources)
{
    const QImage image(QString::fromLatin1(GetParam().path));
    ASSERT_FALSE(image.isNull()) << GetParam().path;
    EXPECT_EQ(image.size(), GetParam().size);
    EXPECT_TRUE(image.hasAlphaChannel()); // transparent around the drawing
}

INSTANTIATE_TEST_SUITE_P(Resources, Pictures,
                         ::testing::Values(PictureCase{":/korvel/icon.xpm", {64, 64}},
                                           PictureCase{":/korvel/icon-32.xpm", {32, 32}},
                                           PictureCase{":/korvel/printer.xpm", {18, 16}},
                                           PictureCase{":/korvel/clipboard.xpm", {13, 13}}));

} // namespace
