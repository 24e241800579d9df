// The text helpers over the lines of arbitrary bytes: line splitting,
// delimited items, numbers, comments, options, trimming and lower case.
// Besides not crashing, each helper must keep the promises its header makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "base/Errors.h"
#include "base/LineFile.h"
#include "base/TextHelpers.h"
#include "skin/ValueHelpers.h"

using namespace o2t;

namespace {

// Splitting must take every CR, LF and NUL out of the lines, and may lose bytes but not make any.
void CheckLines(std::string_view bytes, const TStringList& lines)
{
    std::size_t total = 0;
    for (const AnsiString& line : lines) {
        // The explicit length 3 keeps the NUL in the search set; without it the view would end at
        // the second character.
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == AnsiString::npos);
        total += line.size();
    }
    FUZZ_CHECK(total <= bytes.size());
}

void CheckSplit(const AnsiString& line, char delimiter)
{
    // The list starts with an item so that both outcomes show. An empty line or a NUL delimiter
    // must leave "kept" in place and count 0; any other call must replace it, or the count would
    // differ from the size.
    TStringList items{"kept"};
    const int count = SplitDelimited(line, delimiter, items);
    if (line.empty() || delimiter == '\0') {
        FUZZ_CHECK(count == 0 && items.size() == 1 && items[0] == "kept");
        return;
    }
    FUZZ_CHECK(count == static_cast<int>(items.size()));
    std::size_t total = 0;
    for (const AnsiString& item : items)
        total += item.size();
    FUZZ_CHECK(total <= line.size());
    // Every item of a comma list is one of its options.
    if (delimiter == ',')
        for (const AnsiString& item : items)
            FUZZ_CHECK(HasOption(line, item));
}

void CheckNumber(const AnsiString& text)
{
    // Both parsers must agree on each text: either they give the same number, or one returns
    // nothing and the other throws EConvertError.
    const auto parsed = ParseInteger(text);
    try {
        const std::int32_t value = TextToInt(text);
        FUZZ_CHECK(parsed && *parsed == value);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!parsed);
    }
    // Writing the number out and reading it back must give the same value, for the extremes of the
    // range as well.
    if (parsed) FUZZ_CHECK(ParseInteger(std::to_string(*parsed)) == parsed);
    (void)ColorFromText(parsed ? text : AnsiString("0"));
}

void CheckWords(const AnsiString& line)
{
    const AnsiString cut = CutComment(line, ';');
    FUZZ_CHECK(std::string_view(line).starts_with(cut));

    const AnsiString trimmed = Trim(line);
    FUZZ_CHECK(trimmed.size() <= line.size());
    if (!trimmed.empty()) {
        // Bytes from 0x80 up are negative where char is signed, so the cast keeps them from
        // counting as blanks.
        FUZZ_CHECK(static_cast<unsigned char>(trimmed.front()) > 32);
        FUZZ_CHECK(static_cast<unsigned char>(trimmed.back()) > 32);
    }
    FUZZ_CHECK(Trim(trimmed) == trimmed);

    const AnsiString lower = LowerCase(line);
    FUZZ_CHECK(lower.size() == line.size());
    // Lowering twice must change nothing, and the size check above holds it to replacing bytes in
    // place.
    FUZZ_CHECK(LowerCase(lower) == lower);

    const std::string_view first = FirstChar(line), last = LastChar(line);
    FUZZ_CHECK(line.empty() == first.empty() && line.empty() == last.empty());
    // A character may be double-byte, hence up to two bytes.
    FUZZ_CHECK(first.size() <= 2 && last.size() <= 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TStringList lines = SplitLines(bytes);
    CheckLines(bytes, lines);
    // The first byte also serves as a delimiter, so that odd ones get tried.
    const char delimiter = size > 0 ? bytes[0] : ',';
    for (const AnsiString& line : lines) {
        CheckSplit(line, ',');
        CheckSplit(line, delimiter);
        CheckNumber(line);
        CheckNumber(Trim(CutComment(line, ';')));
        CheckWords(line);
        // The line itself serves as an option name too, which brings in arbitrary words; no answer
        // is known beforehand, so the result is dropped.
        for (const AnsiString& word : {AnsiString("CAPTION"), AnsiString("pushbutton"), line})
            (void)HasOption(line, word);
    }
    return 0;
}
