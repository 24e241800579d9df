/*
 * Splits, trims, compares and lower-cases code page 932 text. SplitDelimited is a small scanner
 * that moves one index over blanks, quoted items and plain items; HasOption builds on it and on
 * LowerCase. Most steps advance by CharLength to keep double-byte characters whole, while Trim and
 * FoldAscii work on single bytes.
 */
#include "base/TextHelpers.h"

namespace o2t {

namespace {

bool IsBlankOrControl(char c)
{
    // Code 0 is left out because it ends the text in SplitDelimited instead of separating items.
    return c >= 1 && c <= 32;
}

} // namespace

int SplitDelimited(std::string_view s, char delimiter, TStringList& list)
{
    // Returns before the clear, which is what leaves list untouched. A text of blanks alone gets
    // past this and empties it.
    if (s.empty() || delimiter == '\0') return 0;
    list.clear();
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlankOrControl(s[i]))
            ++i;
    };
    skipBlanks();
    while (i < n && s[i] != '\0') {
        AnsiString item;
        if (s[i] == '"') {
            ++i;
            while (i < n && s[i] != '\0') {
                if (s[i] == '"') {
                    // Inside quotes a doubled quote stands for one, so "a""b" in quotes gives a"b.
                    // An unclosed quote runs to the end of the text or a NUL.
                    if (i + 1 < n && s[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const std::size_t len = CharLength(s, i);
                item.append(s.substr(i, len));
                i += len;
            }
        } else {
            const std::size_t start = i;
            // The cast matters where char is signed: bytes from 0x80 up would compare as negative
            // and end the item. A blank ends it as well, so "a b,c" gives three items.
            while (i<n&& static_cast<unsigned char>(s[i])> 32 && s[i] != delimiter)
                i += CharLength(s, i);
            item.assign(s.substr(start, i - start));
        }
        list.push_back(std::move(item));
        skipBlanks();
        if (i < n && s[i] == delimiter) {
            // Looks at the very next byte, before blanks are skipped: "a," gives "a" and an empty
            // item, "a, " just "a".
            if (i + 1 == n || s[i + 1] == '\0') list.emplace_back();
            ++i;
            skipBlanks();
        }
    }
    return static_cast<int>(list.size());
}

AnsiString CutComment(std::string_view text, char c)
{
    const std::size_t at = FindChar(text, c);
    return AnsiString(at == std::string_view::npos ? text : text.substr(0, at));
}

bool HasOption(std::string_view options, std::string_view word)
{
    TStringList items;
    SplitDelimited(options, ',', items);
    const AnsiString wanted = LowerCase(word);
    for (const AnsiString& item : items)
        if (LowerCase(item) == wanted) return true;
    return false;
}

AnsiString Trim(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    // Going backwards by bytes cannot split a character, since second bytes in code page 932 start
    // at 0x40, above the blanks.
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return AnsiString(text.substr(begin, end - begin));
}

AnsiString LowerCase(std::string_view text)
{
    AnsiString out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = CharLength(out, i);
        unsigned char c = out[i];
        if (len == 1) {
            if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
        } else {
            unsigned char t = out[i + 1];
            // The capitals' second bytes lie a fixed distance below the small letters' in the same
            // row, so the lead byte and the length stay as they are: full-width A, 0x82 0x60,
            // becomes 0x82 0x81.
            if (c == 0x82 && t >= 0x60 && t <= 0x79) {
                out[i + 1] = static_cast<char>(t + 0x21); // full-width Latin
            } else if (c == 0x83 && t >= 0x9F && t <= 0xB6) {
                out[i + 1] = static_cast<char>(t + 0x20); // Greek
            } else if (c == 0x84 && t >= 0x40 && t <= 0x60) {
                // Cyrillic; the lower-case row skips 0x7F.
                out[i + 1] = static_cast<char>(t <= 0x4E ? t + 0x30 : t + 0x31);
            }
        }
        i += len;
    }
    return out;
}

std::string_view FirstChar(std::string_view text)
{
    return text.empty() ? text : text.substr(0, CharLength(text, 0));
}

std::string_view LastChar(std::string_view text)
{
    // The last character cannot be told from the last byte alone, which may be the second half of
    // a pair, so its start is looked up.
    const std::size_t last = LastCharStart(text);
    return last == std::string_view::npos ? std::string_view() : text.substr(last);
}

AnsiString FoldAscii(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

} // namespace o2t
