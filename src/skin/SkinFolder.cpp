/*
 * Walks a folder tree and picks the skin files out of it. FindFolderFiles gathers plain files with
 * their paths split into parts; FindFolderSkins keeps those IsSkinEntry accepts and passes them to
 * RankedSkins, which orders them and rebuilds native paths from root. Both functions make the
 * folder absolute first, so results do not depend on the current directory afterwards.
 */
#include "skin/SkinFolder.h"
#include "base/NativeText.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace o2t {

namespace fs = std::filesystem;

std::vector<TFolderFile> FindFolderFiles(const fs::path& folder, std::size_t maxEntries)
{
    const fs::path root = fs::absolute(folder).lexically_normal();
    std::error_code ec;
    // A path that exists but is no folder leaves ec clear, so ENOTDIR supplies the reason.
    if (!fs::is_directory(root, ec)) throw EFOpenError(root, ec ? ec.value() : ENOTDIR);

    std::vector<TFolderFile> files;
    std::size_t entries = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) throw EFOpenError(root, ec.value());
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) throw EFOpenError(root, ec.value());
        // Counted before the type is known, so folders and skipped entries use up the limit too.
        if (++entries > maxEntries)
            throw ELimitError("フォルダー \"" + PathToUtf8(root) + "\" のファイルが上限の " +
                              std::to_string(maxEntries) + " 個を超えます。スキンのフォルダーを選んでください");
        const fs::path& path = it->path();
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            // Resource forks of another system and hidden folders hold no skin.
            const std::string name = PathToUtf8(path.filename());
            if (name == "__MACOSX" || name.starts_with('.')) it.disable_recursion_pending();
            continue;
        }
        // An entry whose type cannot be read is passed over here instead of ending the search.
        if (!it->is_regular_file(typeEc)) continue;
        TFolderFile file{path, {}};
        // For root/a/Face.ini the parts are "a" and "Face.ini".
        for (const fs::path& part : path.lexically_relative(root))
            file.Parts.push_back(PathToUtf8(part));
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<TFoundSkin> FindFolderSkins(const fs::path& folder, std::size_t maxEntries)
{
    const fs::path root = fs::absolute(folder).lexically_normal();
    std::vector<std::vector<std::string>> found;
    for (TFolderFile& file : FindFolderFiles(root, maxEntries))
        if (IsSkinEntry(file.Parts)) found.push_back(std::move(file.Parts));
    std::vector<TFoundSkin> skins = RankedSkins(std::move(found), root);
    if (skins.empty())
        throw ESkinFolderError("フォルダー \"" + PathToUtf8(root) + "\" にスキン設定ファイル (" +
                               std::string(kSkinFileExtension) + ") がありません");
    return skins;
}

} // namespace o2t
