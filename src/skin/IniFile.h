#pragma once
// Key lookups on the lines of an INI file, answering as the Windows profile
// functions (GetPrivateProfileStringA on code page 932, through a buffer of
// 2048 bytes) answer on the same lines written to a file:
// - A line is read without the blanks (tab, line feed, vertical tab, form
//   feed, carriage return, space and the DOS end-of-file byte 0x1A) at both
//   ends. One that begins with "[" and holds a "]" is a section header; the
//   name runs to its last "]", without blanks at either end; text after it
//   does not count. A "[" line without "]" is a key line like any other.
// - Every other line gives a key: the name is the text before the first "=",
//   the value the text after it, each without the blanks next to the "=". A
//   line without "=" is a key without value: it hides later keys of its name.
// - Lines before the first header belong to a section with an empty name.
// - Names are compared ignoring the letter case of A to Z only (full-width,
//   Greek and Cyrillic letters keep their case), as characters: a code page
//   932 character is never matched by part of another. The first section of
//   a name and the first key of a name within it count. A name asked for
//   that ends in the first byte of a double-byte character is asked for
//   without it.
// - A value loses one pair of enclosing double or single quotes; it is given
//   as Windows writes its characters back (a character with two byte forms
//   comes back in its preferred form), cut to the whole characters that fit
//   in 2047 bytes.
// - A section exists when the first key it lists has a name. The list holds
//   the keys with a value whose name does not begin with ";", and asks for
//   the section by its name as given, blanks included.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/AnsiText.h"

namespace o2t {

class TIniFile {
  public:
    // The most bytes a value keeps.
    static constexpr std::size_t kMaxValueBytes = 2047;

    explicit TIniFile(const TStringList& lines);

    bool SectionExists(std::string_view section) const;
    // The value, or nothing when the key is absent (an empty value is a value).
    std::optional<AnsiString> ReadValue(std::string_view section, std::string_view key) const;
    AnsiString ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The value through TextToIntDef: a text that is no number gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

  private:
    struct TSection {
        // The first key of each name: its value, or nothing for a line without "=".
        std::unordered_map<std::u32string, std::optional<AnsiString>> Keys;
        bool Listed = false;     // the section has a first listed key
        bool FirstNamed = false; // and that key has a name
    };
    const TSection* FindSection(std::u32string_view name) const;
    std::unordered_map<std::u32string, TSection> sections_;
};

} // namespace o2t
