#pragma once
// Path parts of skin texts. Separators are "\", "/" and ":"; walking is by
// character, so a 0x5C second byte of a double-byte character is no separator.

#include <string_view>

#include "skin/AnsiText.h"

// The folder part, with its trailing separator (empty when there is none).
AnsiString ExtractFilePath(std::string_view path);
// What follows the last separator.
AnsiString ExtractFileName(std::string_view path);
// From the last "." of the file name on, the dot included; empty when none.
AnsiString ExtractFileExt(std::string_view path);
// The path with its extension replaced by ext (appended when there is none).
AnsiString ChangeFileExt(std::string_view path, std::string_view ext);
