#include "skin/IniFile.h"

#include "base/Cp932.h"
#include "skin/ValueHelpers.h"

namespace o2t {

namespace {

using TText = std::u32string;
using TView = std::u32string_view;

// A byte that starts no code page 932 character stands for itself as one of
// these (never a character of the code page), so that it keeps its byte.
constexpr char32_t kRawByte = 0xDC00;

// The buffer the lookups read through holds 2048 characters.
constexpr std::size_t kBufferChars = 2048;

TText Decode(std::string_view bytes)
{
    if (auto text = TryDecodeCp932(bytes)) return *text;
    TText text;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharLength(bytes, i);
        if (auto one = TryDecodeCp932(bytes.substr(i, length))) {
            text += *one;
            i += length;
        } else {
            text += kRawByte + static_cast<unsigned char>(bytes[i]);
            ++i;
        }
    }
    return text;
}

// A name asked for: one that ends in the first byte of a double-byte
// character is asked for without that byte.
TText DecodeName(std::string_view name)
{
    const std::size_t last = LastCharStart(name);
    if (last != std::string_view::npos && CharLength(name, last) == 1 &&
        IsLeadByte(static_cast<unsigned char>(name[last])))
        name.remove_suffix(1);
    return Decode(name);
}

// The bytes of text, as many whole characters as fit in kMaxValueBytes.
AnsiString Encode(TView text)
{
    AnsiString bytes;
    for (const char32_t c : text) {
        std::string one;
        if (c >= kRawByte && c <= kRawByte + 0xFF)
            one = static_cast<char>(c - kRawByte);
        else
            one = EncodeCp932(TView(&c, 1)).value_or("?");
        if (bytes.size() + one.size() > TIniFile::kMaxValueBytes) break;
        bytes += one;
    }
    return bytes;
}

constexpr bool IsBlank(char32_t c)
{
    return (c >= U'\t' && c <= U'\r') || c == U' ' || c == 0x1A;
}

TView TrimStart(TView s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

TView TrimEnd(TView s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

TView Trim(TView s)
{
    return TrimEnd(TrimStart(s));
}

TText Fold(TView name)
{
    TText folded(name);
    for (char32_t& c : folded)
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return folded;
}

// A value as the lookup copies it into its buffer: one pair of enclosing
// quotes goes; the closing quote is taken as the last character copied, so
// a quoted value that just fills the buffer loses its last character instead.
AnsiString CopiedValue(TView value)
{
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    TView copied = value.substr(0, kBufferChars - 1);
    if (quoted && value.size() <= kBufferChars) copied.remove_suffix(1);
    return Encode(copied);
}

} // namespace

TIniFile::TIniFile(const TStringList& lines)
{
    TSection* current = &sections_[TText()];
    bool currentIsFirst = true;
    for (const AnsiString& rawLine : lines) {
        const TText decoded = Decode(rawLine);
        const TView line = Trim(decoded);
        if (line.empty()) continue;
        if (line.front() == U'[') {
            const std::size_t close = line.rfind(U']');
            if (close != TView::npos) {
                auto [it, inserted] = sections_.try_emplace(Fold(Trim(line.substr(1, close - 1))));
                current = &it->second;
                currentIsFirst = inserted;
                continue;
            }
        }
        // Keys of a later section of the same name do not count.
        if (!currentIsFirst) continue;
        const std::size_t eq = line.find(U'=');
        const TView name = TrimEnd(line.substr(0, eq));
        std::optional<AnsiString> value;
        if (eq != TView::npos) {
            value = CopiedValue(TrimStart(line.substr(eq + 1)));
            // The key list leaves out names that begin with ";", as comments.
            if (!current->Listed && !name.starts_with(U';')) {
                current->Listed = true;
                current->FirstNamed = !name.empty();
            }
        }
        current->Keys.try_emplace(Fold(name), std::move(value));
    }
}

const TIniFile::TSection* TIniFile::FindSection(std::u32string_view name) const
{
    auto it = sections_.find(Fold(name));
    return it == sections_.end() ? nullptr : &it->second;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    // The key list is asked for by the name as given.
    const TSection* found = FindSection(DecodeName(section));
    return found && found->Listed && found->FirstNamed;
}

std::optional<AnsiString> TIniFile::ReadValue(std::string_view section, std::string_view key) const
{
    const TSection* found = FindSection(Trim(DecodeName(section)));
    if (!found) return std::nullopt;
    auto it = found->Keys.find(Fold(Trim(DecodeName(key))));
    if (it == found->Keys.end()) return std::nullopt;
    return it->second;
}

AnsiString TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return ReadValue(section, key).value_or(AnsiString(defaultValue));
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    auto value = ReadValue(section, key);
    return value ? TextToIntDef(*value, defaultValue) : defaultValue;
}

} // namespace o2t
