#pragma once
// Path parts of skin texts. Separators are "\", "/" and ":"; walking is by
// character, so a 0x5C second byte of a double-byte character is no separator.

#include <string_view>
#include <vector>

#include "base/AnsiText.h"

namespace o2t {

// The folder part, with its trailing separator (empty when there is none).
AnsiString ExtractFilePath(std::string_view path);
// What follows the last separator.
AnsiString ExtractFileName(std::string_view path);
// From the last "." of the file name on, the dot included; empty when none.
AnsiString ExtractFileExt(std::string_view path);
// The path with its extension replaced by ext (appended when there is none).
AnsiString ChangeFileExt(std::string_view path, std::string_view ext);

// Whether SplitPathText gives the empty parts of doubled, leading and
// trailing separators.
enum class TEmptyParts { Keep, Skip };

// The parts of a skin path between its folder separators ("\" and "/" as
// whole characters; ":" is no folder separator here), in order.
std::vector<std::string_view> SplitPathText(std::string_view path, TEmptyParts empty);

} // namespace o2t
