// How the model's values become what the window shows.

#include <QTest>

#include "TestRegistry.h"
#include "app/window/LineGrid.h"
#include "app/window/QtConversions.h"
#include "image/TBitmap.h"

using namespace o2t;

// QtTest runs the private slots one by one, and a slot with a _data twin is called once for each
// row that the twin adds. QFETCH reads a row's columns by the names given to addColumn, so the two
// must match.
class ViewConversionsTest : public QObject {
    Q_OBJECT
  private slots:
    void FitWithin_data();
    void FitWithin();
    void PicturesArePixelForPixel_data();
    void PicturesArePixelForPixel();
    void EmptyBitmapGivesNoPicture();
    void ColoursAreRedInTheLowByte();
    void SkinTextAndPaths();
    void PlacesGrowWithTheFacesLine_data();
    void PlacesGrowWithTheFacesLine();
};

void ViewConversionsTest::FitWithin_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("fitted");
    // The box is 181 by 69, set in FitWithin(). 400 by 100 shrinks by 181/400, and 45.25 is cut to
    // 45; for 200 by 100 the height is the tighter side, giving 138 by 69.
    QTest::newRow("smaller: own size") << QSize(20, 61) << QSize(20, 61);
    QTest::newRow("exactly the box") << QSize(181, 69) << QSize(181, 69);
    QTest::newRow("too wide") << QSize(400, 100) << QSize(181, 45);
    QTest::newRow("too high") << QSize(50, 138) << QSize(25, 69);
    QTest::newRow("both, height limits") << QSize(200, 100) << QSize(138, 69);
    QTest::newRow("a thin line") << QSize(1000, 10) << QSize(181, 1);
    // 10 by 1000 would scale to a width of 0.69; the result is held at 1 so that a thin picture
    // stays visible.
    QTest::newRow("a thin column") << QSize(10, 1000) << QSize(1, 69);
    QTest::newRow("nothing") << QSize(0, 0) << QSize(0, 0);
}

void ViewConversionsTest::FitWithin()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, fitted);
    // The leading :: reaches the free function; inside the class the plain name means this slot,
    // which takes no arguments.
    QCOMPARE(::FitWithin(picture, QSize(181, 69)), fitted);
}

void ViewConversionsTest::PicturesArePixelForPixel_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("24 bits") << int(TPixelFormat::pf24bit);
    QTest::newRow("32 bits") << int(TPixelFormat::pf32bit);
    QTest::newRow("8-bit palette") << int(TPixelFormat::pf8bit);
}

void ViewConversionsTest::PicturesArePixelForPixel()
{
    QFETCH(int, format);
    // An odd width, so that padded rows would show.
    TBitmap bitmap;
    // The format comes first, because the palette is set only if the bitmap then reports a palette
    // format.
    bitmap.SetPixelFormat(static_cast<TPixelFormat>(format));
    if (IsPaletteFormat(bitmap.PixelFormat()))
        bitmap.SetPalette({RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255), RGBColor(12, 34, 56)});
    bitmap.SetSize(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // The index stays within 0 to 3, matching the four palette entries. In the other
            // formats x * 30 reaches 180 and y * 80 reaches 160, so both fit a byte.
            if (IsPaletteFormat(bitmap.PixelFormat()))
                bitmap.SetPixelIndex(x, y, (x + y) % 4);
            else
                bitmap.SetPixel(x, y,
                                RGBColor(static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 80), 200));
        }
    const QImage image = ToQImage(bitmap);
    QCOMPARE(image.size(), QSize(7, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const TColor c = bitmap.Pixel(x, y);
            // The mask drops the alpha byte, so the formats are compared by colour alone.
            QCOMPARE(image.pixel(x, y) & 0xFFFFFF, qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFF);
        }
}

void ViewConversionsTest::EmptyBitmapGivesNoPicture()
{
    QVERIFY(ToQImage(TBitmap()).isNull());
}

void ViewConversionsTest::ColoursAreRedInTheLowByte()
{
    QCOMPARE(ToQColor(0x000000FF), QColor(255, 0, 0));
    // Three different bytes show a swapped channel: 0x10 is red, 0x20 green and 0x40 blue.
    QCOMPARE(ToQColor(0x00402010), QColor(0x10, 0x20, 0x40));
}

void ViewConversionsTest::SkinTextAndPaths()
{
    QCOMPARE(AnsiToQString("\x90\xC2\x8B\xF3"), QString("青空"));
    const QString path = "/tmp/青空 skin/Aozora.ini";
    QCOMPARE(PathToQString(QStringToPath(path)), path);
    QCOMPARE(QStringToPath(path).filename().string(), std::string("Aozora.ini"));
}

void ViewConversionsTest::PlacesGrowWithTheFacesLine_data()
{
    // The field panel's "Image=" path below three lines, its options memo
    // of two lines, and the small image that holds no text.
    QTest::addColumn<int>("line");
    QTest::addColumn<QRect>("path");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<QRect>("image");
    // Positions and heights grow from a line of 12 upwards and don't shrink below it. At 13 the
    // path moves down by its three lines above, 50 to 53, and the memo by thirteen, 194 to 207,
    // while its two lines take it from 25 to 27.
    QTest::newRow("as designed") << 12 << QRect(48, 50, 145, 12) << QRect(8, 194, 181, 25) << QRect(8, 224, 181, 69);
    QTest::newRow("a face of 11") << 11 << QRect(48, 50, 145, 11) << QRect(8, 194, 181, 25) << QRect(8, 224, 181, 69);
    QTest::newRow("a face of 13") << 13 << QRect(48, 53, 145, 13) << QRect(8, 207, 181, 27) << QRect(8, 239, 181, 69);
    QTest::newRow("a face of 16") << 16 << QRect(48, 62, 145, 16) << QRect(8, 246, 181, 33) << QRect(8, 284, 181, 69);
}

void ViewConversionsTest::PlacesGrowWithTheFacesLine()
{
    QFETCH(int, line);
    QFETCH(QRect, path);
    QFETCH(QRect, memo);
    QFETCH(QRect, image);
    const TLineGrid lines(line);
    // The last two arguments are the text lines above the place and those inside it. With none
    // inside, the image moves but keeps its height of 69.
    QCOMPARE(lines.Place({48, 50, 145, 11}, 3, 1), path);
    QCOMPARE(lines.Place({8, 194, 181, 25}, 13, 2), memo);
    QCOMPARE(lines.Place({8, 224, 181, 69}, 15, 0), image);
}

// The static object made here adds the class to the registry before main() looks it up.
O2T_REGISTER_TEST(ViewConversionsTest);
#include "ViewConversionsTest.moc"
