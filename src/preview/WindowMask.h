#pragma once
// The window's transparent area: the mask made from the window's picture
// (its PNG alpha channel or its key colour), and the fuchsia it paints over
// the three states. Made again only when the window's file, key colour or
// alpha choice changes; what it paints is worked out again only when the
// mask or the size changes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/FileIO.h"
#include "image/ImageCache.h"
#include "image/TBitmap.h"
#include "preview/StateBitmaps.h"

namespace o2t {

class TWindowMask {
  public:
    // A span of one row that the mask paints: in one colour, or (a soft
    // edge, whose colour changes every pixel or two) from pixels made ready
    // in both layouts, so that it is one copy rather than many runs.
    struct TSpan {
        int Y, X0, X1;
        std::int32_t Pixels; // its first pixel among the ready ones; -1: all in Colour
        TColor Colour;
    };
    // What the mask paints, the spans in row order.
    struct TPaint {
        std::vector<TSpan> Spans;
        std::vector<std::uint8_t> Bgr, Bgrx; // the ready pixels, 24 and 32 bits
    };
    // What the mask was made from: the same file version, key and choice
    // give the same mask.
    struct TSource {
        std::filesystem::path File;
        TFileStamp Stamp;
        TColor Key = 0;
        bool AlphaFirst = true;
        bool operator==(const TSource& o) const
        {
            return File == o.File && Stamp.Size == o.Stamp.Size && Stamp.MTimeNs == o.Stamp.MTimeNs && Key == o.Key &&
                   AlphaFirst == o.AlphaFirst;
        }
    };

    // The mask (8-bit grey: white transparent, black opaque; the picture's
    // edges beyond it transparent).
    const TBitmap& Bitmap() const { return alphaOf_ ? alphaOf_->AlphaMask : mask_; }
    // A mask made elsewhere, painted until the source changes.
    void Set(TBitmap mask)
    {
        mask_ = std::move(mask);
        alphaOf_.reset();
        ++version_;
    }

    // Makes the mask again, from the window's picture as just looked at,
    // when its file version, key or the alpha choice changed since it was
    // made. A window that is gone keeps the mask it had.
    void Update(TSource source, const std::shared_ptr<const TDecodedImage>& image);
    // What Apply paints for a window of this size.
    const TPaint& Paint(int width, int height);
    // The window image's transparency painted over the state bitmaps.
    static void Apply(TStateBitmaps& states, const TPaint& paint, int width, int height);
    static void Apply(TBitmap& state, const TPaint& paint, int width, int height);

  private:
    // The mask and what it was made from; its version counts the masks
    // made, so that the paint worked out for one is known to still hold.
    TBitmap mask_;
    // A PNG's alpha channel is the mask as decoded, held rather than copied.
    std::shared_ptr<const TDecodedImage> alphaOf_;
    std::optional<TSource> source_;
    std::uint64_t version_ = 0;
    // The mask version and size paint_ was worked out for.
    std::optional<std::uint64_t> paintVersion_;
    int paintWidth_ = -1, paintHeight_ = -1;
    TPaint paint_;
};

} // namespace o2t
