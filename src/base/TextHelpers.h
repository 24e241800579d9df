#pragma once
// Text operations on skin text (code page 932 bytes), walking characters so
// that the second byte of a double-byte character is never taken for a
// delimiter, a quote, a blank or a letter.

#include <string_view>

#include "base/AnsiText.h"

namespace o2t {

// Fills list by the delimited-text rule (double quotes group, blanks separate
// like the delimiter, a trailing delimiter adds an empty item) and returns the
// number of items. An empty text or a delimiter of code 0 returns 0 and
// leaves list exactly as it was.
int SplitDelimited(std::string_view text, char delimiter, TStringList& list);

// The text before the first character c; the whole text when there is none.
AnsiString CutComment(std::string_view text, char c);

// True when word is one of the comma-separated items of options, ignoring case.
bool HasOption(std::string_view options, std::string_view word);

// Removes every character with a code from 0 to 32 at both ends.
AnsiString Trim(std::string_view text);

// Lower-cases A to Z and the full-width Latin, Greek and Cyrillic capitals of
// code page 932; every other character stays as it is.
AnsiString LowerCase(std::string_view text);

// Lower-cases A to Z only, byte by byte: how file systems that ignore case
// compare names (safe on code page 932, whose second bytes it may touch only
// as the file system itself would).
AnsiString FoldAscii(std::string_view text);

// The first and the last whole character (empty for an empty text).
std::string_view FirstChar(std::string_view text);
std::string_view LastChar(std::string_view text);

} // namespace o2t
