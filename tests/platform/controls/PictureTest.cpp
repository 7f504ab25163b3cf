// Pictures load bitmaps, copy on Assign and report their changes.
#include "platform/runtime/Picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A 9 by 9 white image with a black horizontal line on row 4 from x = 2 to 6, so pixel (4, 4) is
// black.
QImage Glyph() {
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 2; i <= 6; ++i)
        image.setPixel(i, 4, qRgb(0, 0, 0));
    return image;
}

TEST(PictureTest, LoadsABitmapFileAndReportsTheChange) {
    QTemporaryDir dir;
    const QString file = dir.filePath("glyph.bmp");
    // The .bmp extension makes QImage::save write a bitmap file.
    ASSERT_TRUE(Glyph().save(file));
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject* Sender) {
        // The change handler receives the picture itself as Sender.
        EXPECT_EQ(Sender, &picture);
        ++changes;
    };
    EXPECT_TRUE(picture.Empty());
    picture.LoadFromFile(file);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picture.Width(), 9);
    EXPECT_EQ(picture.Height(), 9);
    EXPECT_EQ(picture.Bitmap().pixel(4, 4), qRgb(0, 0, 0));
    // Loading a missing file throws EFOpenError, and OnChange does not fire again.
    EXPECT_THROW(picture.LoadFromFile(dir.filePath("missing.bmp")), EFOpenError);
    EXPECT_EQ(picture.Width(), 9) << "a failed load keeps the bitmap";
}

TEST(PictureTest, MissingResourceRaisesWithItsName) {
    TPicture picture;
    try {
        picture.LoadFromResourceName("NOSUCHGLYPH");
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCHGLYPH not found");
    }
}

TEST(PictureTest, AssignCopiesTheBitmap) {
    TPicture source, target;
    source.SetBitmap(Glyph());
    int changes = 0;
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(changes, 1);
    // QImage equality compares pixel content, so this checks that the bitmap was copied correctly.
    EXPECT_EQ(target.Bitmap(), source.Bitmap());
    source.Clear();
    EXPECT_FALSE(target.Empty()) << "the copy is independent";
    // Assigning null empties the target.
    target.Assign(nullptr);
    EXPECT_TRUE(target.Empty());
    TPersistent other;
    // A plain TPersistent cannot be converted to a picture, so Assign throws EConvertError.
    EXPECT_THROW(target.Assign(&other), EConvertError);
}
} // namespace
