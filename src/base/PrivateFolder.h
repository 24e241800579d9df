#pragma once
// A folder of our own below the system's temporary folder, for files nobody
// else should see or keep: an extracted archive, the "tmp" of a check.

#include <filesystem>

namespace o2t {

class TPrivateFolder {
  public:
    // Creates parent/prefix followed by six random characters, readable by
    // the owner only; parent defaults to the system's temporary folder.
    // Throws EFCreateError.
    explicit TPrivateFolder(const char* prefix, const std::filesystem::path& parent = {});
    // Removes the folder with everything in it.
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace o2t
