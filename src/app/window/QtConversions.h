#pragma once
// Where the model's values become Qt's: skin text, native paths, colours and
// bitmaps. Nothing here decides anything; it only translates for display.

#include <filesystem>
#include <string_view>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "image/TBitmap.h"

namespace o2t {

// Skin bytes (code page 932) as display text.
QString AnsiToQString(std::string_view ansi);
// A UTF-8 message as display text.
QString Utf8ToQString(std::string_view utf8);

// Native paths as the file dialogs and drops give them, and back.
QString PathToQString(const std::filesystem::path& path);
std::filesystem::path QStringToPath(const QString& text);

// A model colour (0x00BBGGRR).
QColor ToQColor(TColor color);

// The picture as the screen shows it, pixel for pixel; a bitmap without
// pixels gives a null image.
QImage ToQImage(const TBitmap& bitmap);

// The picture enlarged by a whole factor: every pixel becomes a square of
// factor by factor equal pixels, with nothing blended.
QImage Replicated(const QImage& image, int factor);

// The size a picture of this size takes in a box: its own when it fits,
// otherwise scaled down with its proportions kept. Never enlarged.
QSize FitWithin(QSize picture, QSize box);

} // namespace o2t
