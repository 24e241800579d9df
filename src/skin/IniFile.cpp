/*
 * Parses the lines of an INI file once, in the constructor, into a map of sections that each hold
 * a map of keys; lookups are then answered from those maps alone. Names go through NameKey both
 * when stored and when looked up, and the two sides must keep sharing it or lookups would miss.
 * Values are cleaned when stored, so the read methods return them as they are.
 */
#include "skin/IniFile.h"

#include "base/TextHelpers.h"
#include "skin/ValueHelpers.h"

namespace o2t {

namespace {

AnsiString NameKey(std::string_view name)
{
    return LowerCase(Trim(name));
}

AnsiString CleanValue(std::string_view raw)
{
    AnsiString value = Trim(raw);
    // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes
    // survive, as the trim came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // Counted in characters, so a value of double-byte text keeps as many
    // characters as one of single bytes, and no half character is left.
    if (value.size() > TIniFile::kMaxValueChars) {
        std::size_t end = 0;
        // 2000 double-byte characters are 4000 bytes and enter this branch, but the loop reaches
        // the end of the value first and nothing is cut.
        for (std::size_t chars = 0; end < value.size() && chars < TIniFile::kMaxValueChars; ++chars)
            end += CharLength(value, end);
        value.resize(end);
    }
    return value;
}

} // namespace

TIniFile::TIniFile(const TStringList& lines)
{
    // Points into sections_; an unordered_map keeps its elements in place when it grows, so later
    // sections do not invalidate it.
    TKeys* current = nullptr;
    bool currentIsFirst = false;
    for (const AnsiString& rawLine : lines) {
        const AnsiString line = Trim(rawLine);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::string_view rest = std::string_view(line).substr(1);
            const std::size_t close = FindChar(rest, ']');
            // A header without "]" takes the rest of the line as its name; text after "]" is
            // ignored.
            const AnsiString name = NameKey(close == std::string_view::npos ? rest : rest.substr(0, close));
            auto [it, inserted] = sections_.try_emplace(name);
            current = &it->second;
            currentIsFirst = inserted;
            continue;
        }
        // Keys of a later section of the same name do not count.
        if (!current || !currentIsFirst) continue;
        // The first "=" splits the line, so "a=b=c" gives key "a" the value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        // try_emplace leaves an existing key alone, which makes the first one count.
        current->try_emplace(NameKey(std::string_view(line).substr(0, eq)),
                             CleanValue(std::string_view(line).substr(eq + 1)));
    }
}

const TIniFile::TKeys* TIniFile::FindSection(std::string_view section) const
{
    auto it = sections_.find(NameKey(section));
    return it == sections_.end() ? nullptr : &it->second;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    const TKeys* keys = FindSection(section);
    // A header without keys is stored too, so finding the section is not enough.
    return keys && !keys->empty();
}

std::optional<AnsiString> TIniFile::ReadValue(std::string_view section, std::string_view key) const
{
    const TKeys* keys = FindSection(section);
    if (!keys) return std::nullopt;
    auto it = keys->find(NameKey(key));
    if (it == keys->end()) return std::nullopt;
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
