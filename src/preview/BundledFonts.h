#pragma once
// The fonts a build without a font system carries beside the program (the
// web page ships them), and which of them draws each face name skins use:
// their own families, the Windows faces by a table, the rest by a default.

#include <filesystem>
#include <span>
#include <string_view>

namespace o2t {

struct TBundledFont {
    const char* File;        // in the fonts folder
    const char* Families[2]; // its own family names, as the font lists them
    bool Japanese;           // the language a font system lists it for
};

// Every bundled font, the proportional default first; fallbacks try them in
// this order.
std::span<const TBundledFont> BundledFonts();

// The bundled font whose own family is `family`, ASCII letter case aside;
// nullptr for any other name.
const TBundledFont* BundledFamily(std::string_view family);

// The bundled font that draws a face name: its own family, else the one a
// table gives the Windows faces skins name (the Japanese ones, and the Latin
// ones by whether they are fixed or proportional), else the default.
const TBundledFont& BundledFontFor(std::string_view family);

// Where the bundled fonts lie: the folder "fonts" beside the program.
std::filesystem::path BundledFontFolder();

} // namespace o2t
