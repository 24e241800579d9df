#include "preview/CaptionFonts.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "preview/FontLibrary.h"
#include "base/Encoding.h"

namespace o2t {

namespace {

constexpr int kDefaultCharset = 1;
constexpr int kSymbolCharset = 2;

// The language a character set asks fontconfig for: it steers the substitute
// for a face that is not installed and the order of fallback fonts, as the
// character set steers the Windows font mapper. The skins come from Japanese
// systems, so the default and OEM sets mean Japanese there.
const char* CharsetLanguage(int charset)
{
    switch (charset) {
    case 0:
        return "en";
    case 1:
    case 128:
    case 255:
        return "ja";
    case 129:
    case 130:
        return "ko";
    case 134:
        return "zh-cn";
    case 136:
        return "zh-tw";
    case 161:
        return "el";
    case 162:
        return "tr";
    case 163:
        return "vi";
    case 177:
        return "he";
    case 178:
        return "ar";
    case 186:
        return "lt";
    case 204:
        return "ru";
    case 222:
        return "th";
    case 238:
        return "pl";
    case 77:
        return "en";
    default:
        return "";
    }
}

// Symbol bytes: through the font's own symbol encoding where it has one
// (U+F000 + byte), else as the code points of the same number.
std::u32string SymbolCodes(std::string_view bytes, bool fontEncoding)
{
    std::u32string codes;
    codes.reserve(bytes.size());
    for (unsigned char b : bytes)
        codes += static_cast<char32_t>(fontEncoding ? 0xF000 + b : b);
    return codes;
}

} // namespace

AnsiString CharsetName(int charset)
{
    switch (charset) {
    case 0:
        return "ANSI_CHARSET";
    case 1:
        return "DEFAULT_CHARSET";
    case 2:
        return "SYMBOL_CHARSET";
    case 77:
        return "MAC_CHARSET";
    case 128:
        return "SHIFTJIS_CHARSET";
    case 129:
        return "HANGEUL_CHARSET";
    case 130:
        return "JOHAB_CHARSET";
    case 134:
        return "GB2312_CHARSET";
    case 136:
        return "CHINESEBIG5_CHARSET";
    case 161:
        return "KGREEK_CHARSET";
    case 162:
        return "TURKISH_CHARSET";
    case 163:
        return "VIETNAMESE_CHARSET";
    case 177:
        return "HEBREW_CHARSET";
    case 178:
        return "ARABIC_CHARSET";
    case 186:
        return "BALTIC_CHARSET";
    case 204:
        return "RUSSIAN_CHARSET";
    case 222:
        return "THAI_CHARSET";
    case 238:
        return "EASTEUROPE_CHARSET";
    case 255:
        return "OEM_CHARSET";
    default:
        return "CHARSET:" + std::to_string(charset);
    }
}

const char* CharsetCodePage(int charset)
{
    switch (charset) {
    case 0:
        return "CP1252";
    // Symbol bytes name themselves; DrawText sends them through the font's
    // symbol encoding where it has one.
    case 2:
        return "ISO-8859-1";
    case 77:
        return "MACINTOSH";
    case 129:
        return "CP949";
    case 130:
        return "JOHAB";
    case 134:
        return "CP936";
    case 136:
        return "CP950";
    case 161:
        return "CP1253";
    case 162:
        return "CP1254";
    case 163:
        return "CP1258";
    case 177:
        return "CP1255";
    case 178:
        return "CP1256";
    case 186:
        return "CP1257";
    case 204:
        return "CP1251";
    case 222:
        return "CP874";
    case 238:
        return "CP1250";
    // 1, 128, 255 and anything unknown: the system code page of the
    // machines the skins come from.
    default:
        return "CP932";
    }
}

struct TCaptionFonts::TImpl {
    TFontLibrary Library;
    std::unordered_map<AnsiString, int> Charsets; // per face name as the skin spells it
};

TCaptionFonts::TCaptionFonts() : impl_(std::make_unique<TImpl>()) {}

TCaptionFonts::~TCaptionFonts() = default;

int TCaptionFonts::GetFontCharset(const AnsiString& faceName, AnsiString& charsetName)
{
    auto it = impl_->Charsets.find(faceName);
    if (it == impl_->Charsets.end()) {
        const std::optional<TFaceCoverage> coverage = impl_->Library.InstalledFace(AnsiToUtf8(faceName));
        it = impl_->Charsets.emplace(faceName, coverage ? CharsetFromCoverage(*coverage) : kDefaultCharset).first;
    }
    // Only a face that is not installed answers the default set; no coverage
    // leads there.
    charsetName = it->second == kDefaultCharset ? AnsiString() : CharsetName(it->second);
    return it->second;
}

std::string TCaptionFonts::DrawnFamily(const AnsiString& faceName, int charset)
{
    return impl_->Library.DrawnFamily(AnsiToUtf8(faceName), CharsetLanguage(charset));
}

void TCaptionFonts::DrawText(TBitmap& target, int x, int y, const AnsiString& faceName, int points, TColor colour,
                             int charset, const AnsiString& text)
{
    if (IsPaletteFormat(target.PixelFormat())) target.SetPixelFormat(TPixelFormat::pf24bit);
    if (target.Empty() || text.empty()) return;
    const std::string family = AnsiToUtf8(faceName);
    const std::string language = CharsetLanguage(charset);
    const std::u32string codes = charset == kSymbolCharset
                                     ? SymbolCodes(text, impl_->Library.UsesSymbolEncoding(family, language))
                                     : DecodeCodePage(text, CharsetCodePage(charset));
    impl_->Library.DrawLine(target, x, y, family, language, PixelSizeForPoints(points), colour, codes);
}

} // namespace o2t
