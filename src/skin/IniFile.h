#pragma once
// Key lookups on the lines of an INI file, with the rules the reader relies
// on: section and key names ignore letter case and surrounding blanks; the
// first section of a name and the first key of a name count; a value loses
// its surrounding blanks and one pair of enclosing quotes and is cut to 2047
// characters (a double-byte character counts as one); a section exists when it
// holds at least one key.

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/AnsiText.h"

namespace o2t {

class TIniFile {
  public:
    static constexpr std::size_t kMaxValueChars = 2047;

    explicit TIniFile(const TStringList& lines);

    bool SectionExists(std::string_view section) const;
    // The value, or nothing when the key is absent (an empty value is a value).
    std::optional<AnsiString> ReadValue(std::string_view section, std::string_view key) const;
    AnsiString ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The value through TextToIntDef: a text that is no number gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

  private:
    using TKeys = std::unordered_map<AnsiString, AnsiString>;
    const TKeys* FindSection(std::string_view section) const;
    std::unordered_map<AnsiString, TKeys> sections_;
};

} // namespace o2t
