#pragma once
// A bitmap that carries colour and transparency in one 32-bit pixel (blue,
// green, red, transparency; transparency 0 is opaque, 255 fully
// transparent), and the blend that draws it onto a 32-bit destination with
// weights in 128ths.

#include <cstdint>

#include "image/TBitmap.h"

namespace o2t {

class TABitmap : public TBitmap {
  public:
    // Always in the 32-bit layout, also when empty.
    TABitmap();
    // A copy of any picture, forced to 32 bits.
    explicit TABitmap(const TBitmap& picture);
    TABitmap& operator=(const TBitmap& picture);

    // True when the width is above 0; the height is not looked at.
    bool HasImage() const { return Width() > 0; }

    // Blends the Width by Height rectangle at (SrcX, SrcY) onto Dest at
    // (DestX, DestY), clipped to Dest. Dest must be 32 bits per pixel. A
    // source row beyond this bitmap throws EScanLineError at the first such
    // row, with the rows above it already blended.
    void AlphaDraw(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY, TBitmap& Dest) const;

  private:
    void Keep32Bit();
};

// Builds Result from a colour image and its alpha mask: colour bytes from
// ColorBitmap, transparency from the first byte of AlphaBitmap in 24 bits.
// Both arguments are converted in place (32 and 24 bits), for good.
void CombineAlpha(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, TABitmap& Result);
// The same from pictures left as they are, in whatever layout.
void CombineAlpha(const TBitmap& color, const TBitmap& alpha, TABitmap& Result);

// The drawing rectangle of a blend.
struct TDrawArea {
    int DestX = 0, DestY = 0, Width = 0, Height = 0, SrcX = 0, SrcY = 0;
};

// Clips the rectangle against a destination of DestWidth by DestHeight;
// answers whether anything is left to draw.
bool ClipDrawArea(TDrawArea& Area, int DestWidth, int DestHeight);

// Blends the rectangle of an image given as colour image plus alpha mask onto
// Dest, which stays 32 bits per pixel afterwards.
void DrawAlphaImage(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, int DestX, int DestY, int Width, int Height, int SrcX,
                    int SrcY, TBitmap& Dest);

// The same with the source position before the size.
void CopyAlphaImage(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, int SrcX, int SrcY, int Width, int Height, int DestX,
                    int DestY, TBitmap& Dest);

} // namespace o2t
