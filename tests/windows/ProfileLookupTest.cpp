// TIniFile against Windows itself: the same lines written to a file and read
// with GetPrivateProfileStringA, through a buffer of 2048 bytes for a value
// and one of 16384 for a section's key list, as the original program read
// its skins. Thousands of generated files of the kinds old hand-edited skins
// hold, and a few written by hand that name each rule; every section and
// key name a file holds is asked for, in several spellings.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/LineFile.h"
#include "skin/IniFile.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;

// Never a value of the files below.
constexpr char kAbsent[] = "\x02\x03\x04";

std::string Shown(std::string_view bytes)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

std::optional<std::string> WindowsValue(const std::string& file, const std::string& section, const std::string& key)
{
    std::vector<char> buffer(2048, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file.c_str());
    // A value that does not fit leaves the buffer's last byte before the end
    // unwritten: the text is what lies before the first zero.
    const std::string value(buffer.data(), std::min<std::size_t>(n, std::strlen(buffer.data())));
    if (value == kAbsent) return std::nullopt;
    return value;
}

// As a program that counts the names of the list: the list ends at the
// first empty name.
bool WindowsSectionExists(const std::string& file, const std::string& section)
{
    std::vector<char> buffer(16384, '\0');
    GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                             file.c_str());
    return buffer[0] != '\0';
}

// The spellings a name is asked for in: as written, with the case of its
// single-byte letters swapped, and without its blanks but with others.
std::vector<std::string> Spellings(const std::string& name)
{
    std::string swapped = name;
    for (std::size_t i = 0; i < swapped.size(); i += CharLength(swapped, i)) {
        char& c = swapped[i];
        if (CharLength(swapped, i) == 2) continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    std::string trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.pop_back();
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.erase(0, 1);
    return {name, swapped, " " + trimmed + "\t"};
}

// Every section and key name the lines hold, as a reader of them would take it.
void NamesOf(const TStringList& lines, std::set<std::string>& sections, std::set<std::string>& keys)
{
    sections.insert("");
    for (const AnsiString& line : lines) {
        const std::size_t open = FindChar(line, '[');
        if (open != std::string::npos) {
            const std::string_view rest = std::string_view(line).substr(open + 1);
            sections.insert(AnsiString(rest.substr(0, FindLastChar(rest, ']'))));
        }
        keys.insert(line.substr(0, FindChar(line, '=')));
    }
    // A name cut in the middle of a character, as a careless reader asks.
    sections.insert("\x83");
}

struct TTally {
    std::size_t Files = 0, Asked = 0, Differences = 0;
    const TStringList* Lines = nullptr; // of the file being compared
    bool Shown = false;                 // whether its lines were shown

    void Differ(const std::string& what, std::string_view ours, std::string_view windows)
    {
        if (++Differences > 30) return;
        std::string lines;
        if (!Shown)
            for (const AnsiString& line : *Lines)
                lines += "\n    " + ::Shown(line);
        Shown = true;
        ADD_FAILURE() << what << ": TIniFile " << ::Shown(ours) << ", Windows " << ::Shown(windows) << lines;
    }
};

std::string Answer(const std::optional<std::string>& value)
{
    return value ? "\"" + *value + "\"" : "(absent)";
}

void Compare(const fs::path& folder, const std::string& label, const TStringList& lines, TTally& tally)
{
    const fs::path path = folder / (std::to_string(tally.Files++) + ".ini");
    SaveLines(lines, path);
    const std::string file = path.string();
    const TIniFile ini(lines);
    tally.Lines = &lines;
    tally.Shown = false;
    std::set<std::string> sections, keys;
    NamesOf(lines, sections, keys);
    for (const std::string& section : sections) {
        for (const std::string& s : Spellings(section)) {
            ++tally.Asked;
            const bool exists = WindowsSectionExists(file, s);
            if (ini.SectionExists(s) != exists)
                tally.Differ(label + " [" + Shown(s) + "] exists", ini.SectionExists(s) ? "yes" : "no",
                             exists ? "yes" : "no");
            std::size_t asked = 0;
            for (const std::string& key : keys) {
                // Every spelling of each key under the section as written; a
                // few keys as written under its other spellings.
                if (s != section && ++asked > 3) break;
                const std::vector<std::string> keySpellings =
                    s == section ? Spellings(key) : std::vector<std::string>{key};
                for (const std::string& k : keySpellings) {
                    ++tally.Asked;
                    const auto windows = WindowsValue(file, s, k);
                    const auto ours = ini.ReadValue(s, k);
                    if (ours != windows)
                        tally.Differ(label + " [" + Shown(s) + "] " + Shown(k), Answer(ours), Answer(windows));
                }
            }
        }
    }
    fs::remove(path);
}

// --- generated files --------------------------------------------------------

// The same numbers on every system (the standard fixes mt19937's output,
// not that of its distributions).
class TDraw {
  public:
    explicit TDraw(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

  private:
    std::mt19937 engine_;
};

// Names from a small pool, so that sections and keys repeat in other
// spellings: letter case, full-width, Greek, Cyrillic, Roman numerals,
// Japanese, katakana whose second byte is an ASCII letter, characters
// with two byte forms.
const char* const kNames[] = {
    "Play",     "play",     "PLAY",     "Window",   "window",
    "PosX",     "posx",     "Image",    "a]b",      "Logo]",
    "s]x",      "\x82\x60", "\x82\x81", "\x83\x9F", "\x83\xBF",
    "\x84\x40", "\x84\x70", "\x87\x54", "\xFA\x4A", "\x8D\xC4\x90\xB6",
    "\x83\x41", "\x83\x61", "\xED\x40", "\xFA\x5C", "\x81\x40name",
    "na me",    "x",        "X",        "\x80",     "#c",
    "[k",
};
const char* const kBlanks[] = {"", "", "", " ", "  ", "\t", "\v", "\f", "\x1A", "\x81\x40", "\x01", "\x1C"};

std::string JapaneseText(TDraw& draw, std::size_t chars)
{
    // Lead bytes with characters in every row they start.
    static const unsigned char kLeads[] = {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x89, 0x8A, 0x93,
                                           0x98, 0x99, 0x9F, 0xE0, 0xE9, 0xED, 0xEE, 0xFA, 0xFB};
    std::string text;
    while (chars--) {
        if (draw.Chance(15)) {
            text += static_cast<char>(0xA1 + draw.Below(63)); // half-width katakana
            continue;
        }
        const unsigned char lead = draw.Pick(kLeads);
        unsigned char trail = static_cast<unsigned char>(0x40 + draw.Below(0xFD - 0x40));
        if (trail == 0x7F) trail = 0x80;
        const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
        // Only characters the code page has.
        if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair.data(), 2, nullptr, 0) == 1) text += pair;
    }
    return text;
}

std::string Value(TDraw& draw)
{
    switch (draw.Below(12)) {
    case 0:
        return "";
    case 1:
        return "\"" + JapaneseText(draw, draw.Below(4)) + "\"";
    case 2:
        return "'x'";
    case 3:
        return "\"a\"b\"";
    case 4:
        return "\"";
    case 5:
        return "a=b=c";
    case 6:
        return std::string(draw.Below(2) ? "\"" : "") + std::string(2040 + draw.Below(12), 'v');
    case 7:
        return JapaneseText(draw, 1000 + draw.Below(100));
    case 8:
        return "\"" + std::string(2045 + draw.Below(5), 'q') + "\"";
    case 9:
        return "x" + JapaneseText(draw, 1020 + draw.Below(8));
    default:
        return draw.Pick(kBlanks) + JapaneseText(draw, draw.Below(3)) + "12" + draw.Pick(kBlanks);
    }
}

std::string Line(TDraw& draw)
{
    const std::string lead = draw.Pick(kBlanks), tail = draw.Pick(kBlanks);
    const std::string name = draw.Chance(10) ? JapaneseText(draw, 1 + draw.Below(3)) : draw.Pick(kNames);
    switch (draw.Below(14)) {
    case 0:
        return lead + "[" + draw.Pick(kBlanks) + name + draw.Pick(kBlanks) + "]" + tail;
    case 1:
        return lead + "[" + name + tail; // no closing bracket
    case 2:
        return lead + "[" + name + "] text" + tail;
    case 3:
        return lead + "[" + name + "]]" + tail;
    case 4:
        return lead + "[" + name + "=1";
    case 5:
        return lead + name + tail; // no "="
    case 6:
        return lead + "=" + Value(draw);
    case 7:
        return "";
    case 8:
        return lead + ";" + name + "=1";
    default:
        return lead + name + draw.Pick(kBlanks) + "=" + draw.Pick(kBlanks) + Value(draw) + tail;
    }
}

TEST(ProfileLookup, AnswersAsGetPrivateProfileStringA)
{
    if (GetACP() != 932) GTEST_SKIP() << "the profile functions read skins in the system code page, here " << GetACP();
    testsupport::TTempDir dir;
    TTally tally;
    TDraw fixed(1);

    // Written by hand, one rule each.
    const struct {
        const char* Rule;
        TStringList Lines;
    } rules[] = {
        {"a header without its bracket is a key line", {"[a]", "k=1", "[Play", "pk=pv", "[Play=x"}},
        {"a name runs to the last bracket", {"[a]b]", "ab=1", "[Logo]]", "l=2", "[s]x]tail", "sx=3"}},
        {"text after a header does not count", {"[x] tail", "xt=1"}},
        {"blanks inside the brackets", {"[ sp ]", "k=1", "[\tt\t]", "k=2"}},
        {"keys before the first header", {"top=1", "noeq", "[a]", "k=1", "[]", "z=1"}},
        {"a key without = hides later ones", {"[e]", "k", "k=1", "K=2", "m=1", "m"}},
        {"the first section and key of a name", {"[a]", "k=1", "k=2", "[A]", "k=3", "j=1"}},
        {"blanks",
         {"[b]", "\tTab\t=\tv\t", "\vvt\v=\fv",
          "\x1A"
          "eof=\x1Av\x1A",
          "\x81\x40w\x81\x40=\x81\x40v", "c\x01=\x01v", "f\x1C=1"}},
        {"quotes", {"[q]", "q1=\"a\"b\"", "q2=\"\"x\"\"", "q3='x\"", "q4=\"", "q5=\"\"", "q6= \" q \" ", "q7='"}},
        {"= in values and empty values", {"[v]", "eq=a=b", "empty=", "blank=  ", "=noname"}},
        {"empty names in the key list", {"[c]", "=first", "k=1", "[d]", "k=1", "=x", "m=2", "[f]", "=a", "=b"}},
        {"letter case",
         {"[\x82\x60]", "x=1", "[\x83\x9F]", "y=1", "[S]", "\x82\x60=fw", "\x83\x9F=greek", "\x84\x40=cyr",
          "\x87\x54=roman", "\x83\x41=kana", "ABC=ascii"}},
        {"two byte forms", {"[n]", "\xED\x40=nec", "v=\xED\x40\x87\x90\xFA\x4A", "c1=\x80"}},
        {"long values",
         {"[l]", "a=" + std::string(3000, 'x'), "b=" + JapaneseText(fixed, 2100),
          "c=\"" + std::string(2047, 'z') + "\""}},
    };
    for (const auto& rule : rules)
        Compare(dir.Path(), rule.Rule, rule.Lines, tally);

    TDraw draw(20261231);
    for (int file = 0; file < 2000; ++file) {
        TStringList lines;
        const std::uint32_t count = 2 + draw.Below(8);
        for (std::uint32_t i = 0; i < count; ++i)
            lines.push_back(Line(draw));
        Compare(dir.Path(), "generated file " + std::to_string(file), lines, tally);
    }
    std::cout << tally.Files << " files, " << tally.Asked << " questions, " << tally.Differences << " differences\n";
    EXPECT_EQ(tally.Differences, 0u);
}

} // namespace
