/*
 * Answers which bundled font stands in for a face name, from constant tables and without opening a
 * font file. BundledFontFor tries the fonts' own names through BundledFamily, then the face table,
 * then falls back to the proportional font, so it has an answer for any name. The pointers and
 * references handed out lead into these tables, stay valid while the program runs and are not to
 * be freed.
 */
#include "preview/BundledFonts.h"

#include <algorithm>
#include <iterator>

#include "base/FileIO.h"

namespace o2t {

namespace {

// The order matters: the two references below pick their font by position.
constexpr TBundledFont kFonts[] = {
    {"ipagp.ttf", {"IPAPGothic", "IPA Pゴシック"}, true},
    {"ipag.ttf", {"IPAGothic", "IPAゴシック"}, true},
};
constexpr const TBundledFont& kProportional = kFonts[0];
constexpr const TBundledFont& kFixed = kFonts[1];

// Windows names compare ASCII letter case aside, as its font mapper does.
bool SameName(std::string_view a, std::string_view b)
{
    // Only A to Z are folded and other bytes must match exactly, so full-width and ASCII spellings
    // of a face need separate rows in the table below.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The faces skins name, with the bundled font closest to each. Only Gothic
// faces are bundled: the Mincho faces get the Gothic of the same pitch.
struct TFaceMapping {
    const char* Face;
    const TBundledFont* Font;
};
constexpr TFaceMapping kFaces[] = {
    {"ＭＳ ゴシック", &kFixed},
    {"MS Gothic", &kFixed},
    {"ＭＳ 明朝", &kFixed},
    {"MS Mincho", &kFixed},
    {"ＭＳ Ｐゴシック", &kProportional},
    {"MS PGothic", &kProportional},
    {"MS UI Gothic", &kProportional},
    {"ＭＳ Ｐ明朝", &kProportional},
    {"MS PMincho", &kProportional},
    {"メイリオ", &kProportional},
    {"Meiryo", &kProportional},
    {"Meiryo UI", &kProportional},
    // Latin faces: fixed pitch...
    {"Courier New", &kFixed},
    {"Courier", &kFixed},
    {"Lucida Console", &kFixed},
    {"Consolas", &kFixed},
    {"Terminal", &kFixed},
    {"Fixedsys", &kFixed},
    // ...and proportional.
    {"Arial", &kProportional},
    {"Tahoma", &kProportional},
    {"Verdana", &kProportional},
    {"Times New Roman", &kProportional},
    {"MS Sans Serif", &kProportional},
    {"Microsoft Sans Serif", &kProportional},
    {"MS Shell Dlg", &kProportional},
    {"MS Shell Dlg 2", &kProportional},
    {"Segoe UI", &kProportional},
    {"System", &kProportional},
};

} // namespace

std::span<const TBundledFont> BundledFonts()
{
    return kFonts;
}

// "ipagothic" finds the second font, while "MS Gothic" gives nullptr because only the face table
// knows it.
const TBundledFont* BundledFamily(std::string_view family)
{
    for (const TBundledFont& font : kFonts)
        for (const char* name : font.Families)
            if (SameName(family, name)) return &font;
    return nullptr;
}

const TBundledFont& BundledFontFor(std::string_view family)
{
    if (const TBundledFont* own = BundledFamily(family)) return *own;
    // "consolas" gets the fixed font; an empty or unlisted name ends at the proportional one.
    const auto it = std::find_if(std::begin(kFaces), std::end(kFaces),
                                 [&](const TFaceMapping& m) { return SameName(family, m.Face); });
    return it != std::end(kFaces) ? *it->Font : kProportional;
}

std::filesystem::path BundledFontFolder()
{
    return ExecutableDir() / "fonts";
}

} // namespace o2t
