/*
 * Turns text files into lists of lines and back. Loading reads the whole file and splits it;
 * saving joins the lines and hands them to the atomic write, so other line ends come back as CR
 * LF.
 */
#include "base/LineFile.h"

#include <cstdint>
#include <span>

#include "base/FileIO.h"

namespace o2t {

TStringList SplitLines(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    TStringList lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        lines.emplace_back(bytes.substr(start, i - start));
        // Testing CR and then LF takes CR LF as one end, while LF CR counts as two: "a\n\rb" gives
        // "a", "" and "b".
        if (i < bytes.size() && bytes[i] == '\r') ++i;
        if (i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return lines;
}

void LoadLines(const std::filesystem::path& path, TStringList& list)
{
    // Reads before list is touched, so a throw here leaves it as it was.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, kMaxTextFileBytes);
    list = SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string JoinLines(const TStringList& list)
{
    std::string text;
    for (const AnsiString& line : list) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void SaveLines(const TStringList& list, const std::filesystem::path& path)
{
    const std::string text = JoinLines(list);
    WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace o2t
