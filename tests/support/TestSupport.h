#pragma once
// Shared helpers of the core tests: temporary folders, fixture files and
// small file writers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace o2t::testsupport {

// File names are bytes here (not on Windows, where they are characters):
// a name can lie on disk in code page 932 bytes.
inline constexpr bool kNamesAreBytes = std::is_same_v<std::filesystem::path::value_type, char>;

// A fresh folder below the system's temporary folder, removed at the end.
class TTempDir {
  public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

  private:
    std::filesystem::path path_;
};

std::filesystem::path SourceDir(); // the project's root
// One image conformance suite kept in the tree (conformance/NAME). A missing
// or empty folder throws, naming it: a broken checkout, not a failing reader.
std::filesystem::path ConformanceSuite(std::string_view name);
std::filesystem::path DataDir(); // the project's data/ folder

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& path);

// Copies the side files of data/ into folder.
void CopySideFiles(const std::filesystem::path& folder);

} // namespace o2t::testsupport
