/*
 * Converts between code page bytes, UTF-16 and UTF-8 or code points through the Windows conversion
 * calls. Decoding first tries the whole text strictly in one go; only when that fails does
 * DecodeCodePage walk it character by character and put in U+FFFD. The Try function and the
 * encoder return nothing instead of replacing.
 */
#include "base/Encoding.h"
#include "base/WideText.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace o2t {

namespace {

// The code pages a caption may name, by the names the other build's iconv
// knows them by.
unsigned CodePageNumber(const char* name)
{
    static constexpr struct {
        const char* Name;
        unsigned Number;
    } kCodePages[] = {
        {"CP932", 932},   {"CP1252", 1252}, {"ISO-8859-1", 28591}, {"MACINTOSH", 10000}, {"CP949", 949},
        {"JOHAB", 1361},  {"CP936", 936},   {"CP950", 950},        {"CP1250", 1250},     {"CP1251", 1251},
        {"CP1253", 1253}, {"CP1254", 1254}, {"CP1255", 1255},      {"CP1256", 1256},     {"CP1257", 1257},
        {"CP1258", 1258}, {"CP874", 874},
    };
    // Names must match exactly, case included; an unlisted one throws.
    for (const auto& cp : kCodePages)
        if (std::strcmp(cp.Name, name) == 0) return cp.Number;
    throw std::runtime_error(std::string("no code page is known as ") + name);
}

// Strict: nothing when any byte does not decode.
std::optional<std::wstring> ToWide(unsigned codePage, std::string_view bytes)
{
    // The system call fails on a length of zero, which would make empty text look undecodable.
    if (bytes.empty()) return std::wstring();
    // This call only measures; the second one fills a buffer of that size.
    const int size =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        size);
    return wide;
}

// Joins UTF-16 surrogate pairs: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
// surrogate without its partner is passed on unchanged.
void AppendCodePoints(std::u32string& out, const std::wstring& wide)
{
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t c = static_cast<char16_t>(wide[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                out += 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                continue;
            }
        }
        out += c;
    }
}

} // namespace

std::u32string DecodeCodePage(std::string_view bytes, const char* codePage)
{
    const unsigned cp = CodePageNumber(codePage);
    std::u32string result;
    if (auto wide = ToWide(cp, bytes)) {
        AppendCodePoints(result, *wide);
        return result;
    }
    // The system does not say where decoding failed, so go a character at a
    // time: one U+FFFD per byte that starts no character.
    CPINFO info{};
    const bool doubleByte = GetCPInfo(cp, &info) && info.MaxCharSize > 1;
    while (!bytes.empty()) {
        std::size_t length = 1;
        // A lead byte that ends the text keeps length 1, so it is tried alone.
        if (doubleByte && bytes.size() > 1 && IsDBCSLeadByteEx(cp, static_cast<BYTE>(bytes[0]))) length = 2;
        if (auto wide = ToWide(cp, bytes.substr(0, length))) {
            AppendCodePoints(result, *wide);
            bytes.remove_prefix(length);
            continue;
        }
        result += U'\uFFFD';
        // Drops one byte even when a pair was refused, so the second byte gets its own try: if 81
        // 20 fails, the result is U+FFFD and then a space.
        bytes.remove_prefix(1);
    }
    return result;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    // Valid text takes this single pass; the slower walk below is for text needing replacements.
    if (auto wide = ToWide(932, ansi)) return WideToUtf8(*wide);
    return Utf8FromCodePoints(DecodeCodePage(ansi, "CP932"));
}

std::optional<std::string> TryAnsiToUtf8(std::string_view ansi)
{
    auto wide = ToWide(932, ansi);
    if (!wide) return std::nullopt;
    return WideToUtf8(*wide);
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
    if (!IsValidUtf8(utf8)) return std::nullopt;
    auto wide = ToWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    // Empty input is a success, but the size of 0 it would yield below counts as failure.
    if (wide->empty()) return std::string();
    // No best fit: a character without a code page 932 form fails rather
    // than turning into a look-alike.
    BOOL usedDefault = FALSE;
    // The measuring call already reports through usedDefault whether some character has no form,
    // so failure shows before anything is allocated.
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()),
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()), out.data(), size,
                        nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

} // namespace o2t
