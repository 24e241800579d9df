/*
 * Holds the system-independent part of file writing: bytes go to a randomly named temporary beside
 * the target, which is then renamed over it. The temporary's name is built so that it can be
 * recognised later and traced back to its target; the code that makes the name and the code that
 * parses it must therefore agree on the ending. A per-thread hook lets a rename be made to fail on
 * purpose.
 */
#include "base/FileIO.h"

#include <random>
#include <string>
#include <system_error>

#include "base/Errors.h"

namespace o2t {

void CreateFolders(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The portable condition is an errno value on every system, which is
    // what the error's text is chosen by.
    if (ec) throw EFolderCreateError(folder, ec.default_error_condition().value());
}

namespace {

thread_local TRenameFaults* activeRenameFaults = nullptr;

} // namespace

// Remembers the hook active so far, so these objects can nest; they must end in reverse order, on
// the thread that made them.
TRenameFaults::TRenameFaults(TFault fault) : fault_(std::move(fault)), outer_(activeRenameFaults)
{
    activeRenameFaults = this;
}

TRenameFaults::~TRenameFaults()
{
    activeRenameFaults = outer_;
}

int InjectedRenameError(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return activeRenameFaults ? activeRenameFaults->fault_(from, to) : 0;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // Outside the try block because a failure here leaves no temporary behind; a failed rename
    // does, so that one is removed below and the original exception passed on.
    const std::filesystem::path temp = WriteTemporaryBeside(path, bytes);
    try {
        ReplaceFileWith(path, temp);
    } catch (...) {
        RemoveFileQuietly(temp);
        throw;
    }
}

std::filesystem::path TemporaryNameFor(const std::filesystem::path& path)
{
    // One generator per thread needs no locking.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string ending = ".o2t-";
    std::uint64_t bits = random();
    // Each digit takes the lowest four bits, so twelve digits use 48 of the 64 random bits.
    for (int i = 0; i < 12; ++i, bits >>= 4)
        ending += kHex[bits & 15];
    ending += ".tmp";
    std::filesystem::path temp = path;
    temp += ending;
    return temp;
}

namespace {

// Digits and hex digits as they stand in a file name of either system's
// character type.
template <typename Char> bool IsDigit(Char c)
{
    return c >= '0' && c <= '9';
}
template <typename Char> bool IsLowerHex(Char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

// Compares the characters just before position end, which need not be the end of the string, so an
// inner part can be tested too.
template <typename String> bool EndsWithAscii(const String& s, std::size_t end, const char* ascii)
{
    const std::size_t n = std::char_traits<char>::length(ascii);
    if (end < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (s[end - n + i] != static_cast<typename String::value_type>(ascii[i])) return false;
    return true;
}

} // namespace

std::filesystem::path TemporaryTargetOf(const std::filesystem::path& fileName, TTemporaryNames names)
{
    const auto& s = fileName.native();
    // name + ".o2t-" + 12 hex digits + ".tmp"
    constexpr std::size_t kEnding = 5 + 12 + 4;
    // The size test comes first: it keeps the subtractions from wrapping and demands a non-empty
    // target name. "a.bmp.o2t-0123456789ab.tmp" has 26 characters, its hex digits start at 10, and
    // cutting 21 leaves "a.bmp".
    if (s.size() > kEnding && EndsWithAscii(s, s.size(), ".tmp") && EndsWithAscii(s, s.size() - 16, ".o2t-")) {
        bool hex = true;
        for (std::size_t i = s.size() - 16; i < s.size() - 4; ++i)
            hex = hex && IsLowerHex(s[i]);
        if (hex) return std::filesystem::path(s.substr(0, s.size() - kEnding));
    }
    if (names == TTemporaryNames::WithLegacy) {
        // name + ".tmp" + 1 to 9 digits
        std::size_t digits = 0;
        while (digits < s.size() && IsDigit(s[s.size() - 1 - digits]))
            ++digits;
        // "a.bmp.tmp12" has two digits and gives "a.bmp"; ".tmp1" has no name before the ending
        // and is not accepted.
        if (digits >= 1 && digits <= 9 && s.size() > digits + 4 && EndsWithAscii(s, s.size() - digits, ".tmp"))
            return std::filesystem::path(s.substr(0, s.size() - digits - 4));
    }
    return {};
}

} // namespace o2t
