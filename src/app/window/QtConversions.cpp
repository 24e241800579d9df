/*
 * Translates texts, paths, colours and bitmaps into Qt's types, and works out how large a picture
 * is shown. Skin text goes to UTF-8 first and then to a QString, so both kinds of text end in one
 * conversion. The functions keep no state, and those that make an image answer empty input with a
 * null one.
 */
#include "app/window/QtConversions.h"

#include <algorithm>
#include <cstring>

#include <QFile>

#include "base/Encoding.h"

namespace o2t {

QString AnsiToQString(std::string_view ansi)
{
    return Utf8ToQString(AnsiToUtf8(ansi));
}

QString Utf8ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Through Qt's own conversion of file names: the UTF-16 names as they are on
// Windows, the bytes as UTF-8 elsewhere.
QString PathToQString(const std::filesystem::path& path)
{
    return QFile(path).fileName();
}

std::filesystem::path QStringToPath(const QString& text)
{
    return QFile(text).filesystemFileName();
}

QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QImage ToQImage(const TBitmap& bitmap)
{
    if (bitmap.Empty()) return {};
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    if (bitmap.PixelFormat() == TPixelFormat::pf24bit) {
        // The rows are already blue, green, red: copy them as they are.
        QImage image(w, h, QImage::Format_BGR888);
        // Row by row, because QImage pads each row to a multiple of four bytes: a row 5 pixels
        // wide holds 15 bytes of colour but takes 16.
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), bitmap.ScanLine(y), static_cast<std::size_t>(w) * 3);
        return image;
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const TColor c = bitmap.Pixel(x, y);
            row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return image;
}

QImage Replicated(const QImage& image, int factor)
{
    if (factor <= 1 || image.isNull()) return image;
    // Whole bytes per pixel let rows be copied byte by byte.
    const QImage source = image.depth() >= 8 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int bytes = source.depth() / 8;
    QImage result(source.width() * factor, source.height() * factor, source.format());
    // Qt gives a null image when the size is too large or memory runs out.
    if (result.isNull()) return {};
    // Indexed pixels are copied as indices, so they need the source's colours.
    result.setColorTable(source.colorTable());
    const std::size_t rowBytes = static_cast<std::size_t>(result.width()) * bytes;
    for (int y = 0; y < source.height(); ++y) {
        const uchar* from = source.constScanLine(y);
        uchar* first = result.scanLine(y * factor);
        for (int x = 0; x < source.width(); ++x)
            for (int k = 0; k < factor; ++k)
                std::memcpy(first + (static_cast<std::size_t>(x) * factor + k) * bytes, from + x * bytes, bytes);
        // The first row is already widened; the other factor - 1 rows are plain copies of it.
        for (int k = 1; k < factor; ++k)
            std::memcpy(result.scanLine(y * factor + k), first, rowBytes);
    }
    return result;
}

QSize FitWithin(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty()) return {0, 0};
    if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
    // Whichever side is tighter sets the scale; the other follows, truncated.
    const qint64 pw = picture.width(), ph = picture.height(), bw = box.width(), bh = box.height();
    // A 200 by 100 picture in a 50 by 50 box: 200 * 50 >= 100 * 50, so the width is 50 and the
    // height 100 * 50 / 200 = 25. A very flat or narrow picture keeps at least one pixel.
    if (pw * bh >= ph * bw) return {box.width(), static_cast<int>(std::max<qint64>(1, ph * bw / pw))};
    return {static_cast<int>(std::max<qint64>(1, pw * bh / ph)), box.height()};
}

} // namespace o2t
