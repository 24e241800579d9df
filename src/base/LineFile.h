#pragma once
// Text files as lists of lines, byte for byte.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/AnsiText.h"

namespace o2t {

// Splits bytes into lines at CR LF, a lone CR and a lone LF; a last line
// without an end is a line; a line end at the very end adds no empty line; a
// byte 0 ends the text.
TStringList SplitLines(std::string_view bytes);

// Largest text file read as lines. Skin files and side files are a few
// kilobytes; every line costs a string, so a file of nothing but line ends
// would otherwise cost about 32 times its size.
constexpr std::uintmax_t kMaxTextFileBytes = 1024 * 1024;

// Replaces list with the lines of the file; throws EFOpenError (list keeps
// what it held), also for a file larger than kMaxTextFileBytes.
void LoadLines(const std::filesystem::path& path, TStringList& list);

// Writes every line followed by CR LF, with no byte-order mark; the file is
// replaced only once it is complete. Throws EFCreateError.
void SaveLines(const TStringList& list, const std::filesystem::path& path);

// The bytes SaveLines writes.
std::string JoinLines(const TStringList& list);

} // namespace o2t
