#include "base/ManualPage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "base/Version.h"

namespace o2t {

namespace {

enum class TDashes { BeforeWords, All };

// Text as roff prints it: a backslash is an escape there, a line that begins
// with "." or "'" a request, and a "-" a hyphen, which would break options
// copied from the page: in prose the dashes before words are minus signs, in
// names all of them. Anything beyond ASCII goes as its code point.
std::string RoffText(const std::string& text, TDashes dashes = TDashes::BeforeWords)
{
    std::string out;
    bool inOption = false; // within a word that began with "-"
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lineStart = i == 0 || text[i - 1] == '\n';
        const bool wordStart = lineStart || std::string_view(" -[(\",").find(text[i - 1]) != std::string_view::npos;
        if (c == ' ' || c == '\n') inOption = false;
        if (c == '-' && wordStart) inOption = true;
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (dashes == TDashes::All || inOption)) {
            out += "\\-";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A UTF-8 sequence: its length from the lead byte.
            const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            char32_t cp = c & (0x3F >> extra);
            for (int k = 0; k < extra && i + 1 < text.size(); ++k)
                cp = (cp << 6) | (text[++i] & 0x3F);
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\[u%04X]", static_cast<unsigned>(cp));
            out += hex;
        }
    }
    return out;
}

std::string Bold(const std::string& text)
{
    return "\\fB" + RoffText(text, TDashes::All) + "\\fR";
}
std::string Italic(const std::string& text)
{
    return "\\fI" + RoffText(text) + "\\fR";
}

// A synopsis line: words typed as they stand in bold, values (words without
// small letters) in italics, brackets and dots plain.
std::string SynopsisLine(const std::string& line)
{
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto wordChar = [&](std::size_t k) {
            const unsigned char c = static_cast<unsigned char>(line[k]);
            return std::isalnum(c) || c == '-' || c == '_';
        };
        if (!wordChar(i)) {
            out += RoffText(std::string(1, line[i++]));
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && wordChar(end))
            ++end;
        const std::string word = line.substr(i, end - i);
        const bool value =
            std::none_of(word.begin(), word.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
        out += value ? Italic(word) : Bold(word);
        i = end;
    }
    return out;
}

// Paragraphs of the help's text: each of its lines begins a new one.
void WriteParagraphs(std::ostream& out, const std::vector<std::string>& paragraphs)
{
    for (const std::string& text : paragraphs) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (end > start) out << ".PP\n" << RoffText(text.substr(start, end - start)) << '\n';
            start = end + 1;
        }
    }
}

} // namespace

std::string ManualSummary(const std::string& description)
{
    std::string summary = description.substr(0, description.find('\n'));
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    if (!summary.empty()) summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    return summary;
}

void WriteManualPage(std::ostream& out, const TManualPage& page)
{
    std::string upper;
    for (const char c : page.Name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out << ".\\\" Written by the build from the program's own help texts.\n";
    out << ".TH " << upper << " 1 " << kReleaseDate << " \"" << kProgramTitle << "\" \"User Commands\"\n";
    // No hyphens of roff's own: paths and names stay whole, as typed.
    out << ".nh\n";
    out << ".SH NAME\n" << RoffText(page.Name) << " \\- " << RoffText(page.Summary) << '\n';
    out << ".SH SYNOPSIS\n";
    for (std::size_t i = 0; i < page.Synopsis.size(); ++i)
        out << (i == 0 ? "" : ".br\n") << SynopsisLine(page.Synopsis[i]) << '\n';
    for (const TManualSection& section : page.Sections) {
        out << (section.Sub ? ".SS " : ".SH ") << '"' << RoffText(section.Title) << "\"\n";
        WriteParagraphs(out, section.Paragraphs);
        for (const TManualEntry& entry : section.Entries) {
            out << ".TP\n";
            for (std::size_t i = 0; i < entry.Names.size(); ++i)
                out << (i ? ", " : "") << Bold(entry.Names[i]);
            if (!entry.Value.empty()) out << ' ' << Italic(entry.Value);
            out << '\n' << RoffText(entry.Text) << '\n';
        }
    }
}

} // namespace o2t
