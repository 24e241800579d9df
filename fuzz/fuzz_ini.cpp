// TIniFile over the lines of arbitrary bytes, looked up with the section and
// key names the input itself contains, so that lookups hit as well as miss.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "skin/IniFile.h"
#include "base/LineFile.h"
#include "base/TextHelpers.h"

using namespace o2t;

namespace {

// Lookups per input; each is a hash lookup, but an input of many short
// lines should not spend its time on them.
constexpr std::size_t kMaxLookups = 4096;

// A to Z lower-cased, by whole character.
AnsiString FoldLetters(std::string_view text)
{
    AnsiString out(text);
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i))
        if (CharLength(out, i) == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
    return out;
}

void CheckLookup(const TIniFile& ini, std::string_view section, std::string_view key)
{
    const auto value = ini.ReadValue(section, key);
    if (!value) {
        FUZZ_CHECK(ini.ReadString(section, key, "default") == "default");
        FUZZ_CHECK(ini.ReadInteger(section, key, -7) == -7);
        return;
    }
    FUZZ_CHECK(value->size() <= TIniFile::kMaxValueBytes);
    (void)ini.SectionExists(section);
    FUZZ_CHECK(ini.ReadString(section, key, "default") == *value);
    (void)ini.ReadInteger(section, key, 0);
    // Names ignore the case of A to Z and surrounding blanks.
    const AnsiString spaced = " " + AnsiString(section) + "\t";
    FUZZ_CHECK(ini.ReadValue(FoldLetters(section), FoldLetters(key)) == value);
    FUZZ_CHECK(ini.ReadValue(spaced, key) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TStringList lines = SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    const TIniFile ini(lines);

    std::string_view section;
    std::size_t lookups = 0;
    for (const AnsiString& raw : lines) {
        if (++lookups > kMaxLookups) break;
        const std::string_view line(raw);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos && line[start] == '[') {
            const std::string_view rest = line.substr(start + 1);
            const std::size_t close = FindChar(rest, ']');
            section = close == std::string_view::npos ? rest : rest.substr(0, close);
            (void)ini.SectionExists(section);
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? line : line.substr(0, eq);
        CheckLookup(ini, section, key);
        // The same key under the first section name, and a name no line has.
        CheckLookup(ini, "", key);
        CheckLookup(ini, section, "\x81\x5b no such key");
    }
    return 0;
}
