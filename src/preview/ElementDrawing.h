#pragma once
// Drawing one element into the state bitmaps: which states show it, which
// frame of its image each state takes, and how the image is put down.

#include <array>
#include <filesystem>

#include "image/ImageCache.h"
#include "image/TBitmap.h"
#include "preview/StateBitmaps.h"
#include "skin/TBtn.h"

namespace o2t {

class TCaptionFonts;
struct TSkinDocument;

// Whether the seek, volume and pan bars are drawn.
enum class TBars { Hidden, Shown };

// What drawing one element image needs.
struct TDrawSet {
    bool PushButton = false;
    bool AlphaImage = false; // a PNG with an alpha channel
    bool UseColorKey = false;
    TColor ColorKey = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;  // the full image width
    std::int32_t Height = 0; // one state for a push button, else the element's height
};

// Per state (Normal, Pressed, Inactive): true while the state holds its
// 24-bit window picture widened to 32 bits ahead of the first alpha image, as
// that image would leave it. The state stands for the 24-bit bitmap until
// then; drawing settles it (see TComposer::Compose).
using TWidenedAhead = std::array<bool, 3>;

// The state bitmaps an element (or its caption) goes into.
struct TStateFlags {
    bool ShowNormal = true;
    bool ShowPressed = true;
    bool ShowInactive = true;
};

// Clears the states the element's name and options exclude; hidden bars
// (seek, volume and pan) are in none.
TStateFlags ElementStates(const TBtn& element, TBars bars);

// Fills a draw set from the element and draws its image, the existing file
// the element's image path names (with its stamp), into the states, of
// those its name and options choose, that within holds (a composition on a
// thread per state draws each state apart).
void DrawElement(TImageCache& images, TStateBitmaps& states, const TBtn& element, const std::filesystem::path& file,
                 TFileStamp stamp, TBars bars, TWidenedAhead& ahead, TStateFlags within = {});

// Draws the decoded image into each chosen state bitmap, in the order
// Normal, Pressed, Inactive: by alpha, by key colour, or unchanged.
void DrawImageSet(TStateBitmaps& states, TStateFlags shown, const TDrawSet& drawSet, const TDecodedImage& image,
                  TWidenedAhead& ahead);

// The face an element's caption is drawn in: its own, or Arial when it
// names none.
AnsiString CaptionFace(const TBtn& element);

// Draws the element's caption into the state bitmaps its states choose;
// returns the caption font's character set name (empty when not drawn). A
// face that is not installed is noted in the document's report.
AnsiString DrawElementCaption(TCaptionFonts& fonts, TSkinDocument& document, TStateBitmaps& states,
                              const TBtn& element);

// Draws the caption into one bitmap; throws EConvertError when the caption
// colour is no number (also for an empty caption). Returns the character set name.
AnsiString DrawCaption(TCaptionFonts& fonts, TSkinDocument& document, TBitmap& target, const TBtn& element);

} // namespace o2t
