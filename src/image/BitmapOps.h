#pragma once
// The drawing operations the preview and the converter rely on. Destinations
// in a palette layout are first converted to 24 bits, so that every colour
// written arrives exactly (a palette could only approximate it).

#include "image/TBitmap.h"

namespace o2t {

// The rectangle at (left, top) of that size, its far edges held within the
// integer range.
TRect RectOfSize(int left, int top, int width, int height);

// Every pixel of the rectangle, clipped to the bitmap, takes the colour.
void FillRect(TBitmap& dest, TRect rect, TColor color);

// Plain rectangle copy: the source rectangle's pixels arrive unchanged at
// (destX, destY); clipped at the edges of both bitmaps.
void CopyRect(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect sourceRect);

// As CopyRect, but source pixels whose colour equals key exactly leave the
// destination unchanged.
void TransparentCopy(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect sourceRect, TColor key);

// A dotted frame along the inside of the rectangle, drawn by inverting every
// other pixel; drawing it again removes it. Clipped to the bitmap.
void DrawFocusRect(TBitmap& bitmap, TRect rect);

// The bitmap becomes a 1-bit mask (palette black, white): white where the
// pixel's colour equals key exactly, black elsewhere.
void MaskByColor(TBitmap& bitmap, TColor key);

} // namespace o2t
