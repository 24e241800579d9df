/*
 * Makes a uniquely named folder with mkdtemp and removes it, contents included, when the object
 * goes.
 */
#include "base/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/Errors.h"

namespace o2t {

namespace fs = std::filesystem;

TPrivateFolder::TPrivateFolder(const char* prefix, const fs::path& parent)
{
    std::error_code ec;
    const fs::path base = parent.empty() ? fs::temp_directory_path(ec) : parent;
    if (ec) throw EFCreateError(fs::path("/tmp"), ec.value());
    // mkdtemp needs the six X at the very end and writes the chosen name over them, so the pattern
    // must be a modifiable string.
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700 and a name nobody could guess.
    if (::mkdtemp(pattern.data()) == nullptr) throw EFCreateError(pattern, errno);
    path_ = pattern;
}

TPrivateFolder::~TPrivateFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace o2t
