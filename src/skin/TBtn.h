#pragma once
// The element record and the playlist settings of an open skin.

#include <cstdint>
#include <string_view>

#include "image/TBitmap.h"
#include "base/AnsiText.h"

namespace o2t {

// The element names (TBtn::Name) the program treats apart from the others:
// the window, whose picture is the background, and the analyzer, which the
// target player draws itself.
inline constexpr std::string_view kWindowElement = "window";
inline constexpr std::string_view kAnalyzerElement = "analyzer";
// The skin's own settings (the playlist's font, the face's name), no picture.
inline constexpr std::string_view kPreferenceElement = "preference";
// The bars a user drags: the position in the song, the volume, the balance.
inline constexpr std::string_view kSeekBarElement = "seek";
inline constexpr std::string_view kVolumeBarElement = "volumebar";
inline constexpr std::string_view kPanBarElement = "pancontrol";
// The category (TBtn::Category, any letter case) of the playlist.
inline constexpr std::string_view kPlaylistCategory = "playlist";

// True for a next face: an element named "nextface", or that followed by
// anything ("nextface2"), which names the face it switches to.
constexpr bool IsNextFaceElement(std::string_view name)
{
    return name.starts_with("nextface");
}

// One element of the skin: one section of the skin file that holds a key.
// Texts are skin bytes; names are held lower-cased.
struct TBtn {
    AnsiString Name;
    std::int32_t CommandID = 0;
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t ImageWidth = 0;
    std::int32_t StateHeight = 0; // one state of the image: half of it for a push button
    AnsiString ImagePath;         // SkinDir followed by the "Image" value
    AnsiString TipHint;
    AnsiString Caption;
    std::int32_t FontSize = 0; // points
    AnsiString FontFace;
    AnsiString FontColor;       // as written, e.g. "0x00FFFFFF"
    AnsiString FontShadow;      // as written
    std::int32_t ImageType = 0; // 0 BMP (or other), 1 PNG
    AnsiString Options;         // option words, commas widened to ", "
    AnsiString FontCharSet;
    bool ShowImage = false;
    bool ShowCaption = false;
    bool UseColorKey = false;
    TColor ColorKey = 0;
    bool PushButton = false;
    AnsiString Category;

    friend bool operator==(const TBtn&, const TBtn&) = default;
};

// A record as every open starts it: all empty, except the font colour.
TBtn ResetBtn();

struct TListFont {
    TColor TextColor = 0;
    TColor TextColorPlaying = 0;
    TColor BackColor1 = 0;
    TColor BackColor2 = 0;
    TColor BackColorPlaying = 0;
    AnsiString FontFace;
    std::int32_t FontSize = 0; // points

    friend bool operator==(const TListFont&, const TListFont&) = default;
};

} // namespace o2t
