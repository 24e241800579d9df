#include "base/FileIO.h"

#include <system_error>

#include "base/Errors.h"

namespace o2t {

void CreateFolders(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The portable condition is an errno value on every system, which is
    // what the error's text is chosen by.
    if (ec) throw EFCreateError(folder, ec.default_error_condition().value());
}

} // namespace o2t
