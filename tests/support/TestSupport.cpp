/*
 * Gives tests a throwaway folder and byte-exact file reads and writes, and finds the project's
 * data through paths set by macros at compile time. Setup that fails throws, so a test stops
 * there; only the temporary folder's cleanup ignores errors.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace o2t::testsupport {

TTempDir::TTempDir()
{
    std::random_device rd;
    // create_directory returns false when the name is already taken, so only that case draws
    // another number; other errors throw at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("o2t-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir()
{
    std::error_code ec;
    // Adds the owner's rights back in case a test took them from the folder, since its entries
    // could not be removed without them. The error code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir()
{
    return O2T_SOURCE_DIR;
}
std::filesystem::path ConformanceSuite(std::string_view name)
{
    const std::filesystem::path folder = std::filesystem::path(O2T_CONFORMANCE_DIR) / name;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || std::filesystem::is_empty(folder, ec))
        throw std::runtime_error("the conformance suite folder is missing or empty: " + folder.string());
    return folder;
}
std::filesystem::path DataDir()
{
    return SourceDir() / "data";
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void CopySideFiles(const std::filesystem::path& folder)
{
    // Copies already in the folder are replaced; the folder itself must exist.
    for (const char* name : {"CommandID.dat", "Convert.dat", "NotShowCaptions.dat"})
        std::filesystem::copy_file(DataDir() / name, folder / name, std::filesystem::copy_options::overwrite_existing);
}

} // namespace o2t::testsupport
