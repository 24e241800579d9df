/*
 * Decides by name alone which files are skins or archives of skins, orders the skins found and
 * looks up the one a user names. Names stay UTF-8 text until a native path is needed. The index
 * FindNamedSkin returns refers to the list it was given, so that list must keep its order while
 * the index is in use.
 */
#include "skin/SkinList.h"

#include <algorithm>

#include "base/NativeText.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

std::string JoinParts(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

// Empty, or with a dot-file or dot-folder of another system.
bool HasHiddenPart(const std::vector<std::string>& parts)
{
    // An empty path counts as hidden, which lets callers use parts.back() once this test has
    // passed.
    return parts.empty() || std::any_of(parts.begin(), parts.end(),
                                        [](const std::string& part) { return part.empty() || part.front() == '.'; });
}

} // namespace

std::string SkinArchiveExtensions(std::string_view prefix, std::string_view separator)
{
    std::string listed;
    for (std::string_view extension : kSkinArchiveExtensions)
        listed.append(listed.empty() ? "" : separator).append(prefix).append(extension);
    return listed;
}

bool HasSkinExtension(std::string_view fileName)
{
    // The name is folded but the constant is not, so kSkinFileExtension must stay lower case.
    return FoldAscii(fileName).ends_with(kSkinFileExtension);
}

bool IsSkinArchive(const fs::path& path)
{
    const std::string extension = FoldAscii(PathToUtf8(path.extension()));
    return std::find(kSkinArchiveExtensions.begin(), kSkinArchiveExtensions.end(), extension) !=
           kSkinArchiveExtensions.end();
}

bool IsSkinEntry(const std::vector<std::string>& parts)
{
    if (HasHiddenPart(parts)) return false;
    const std::string& name = parts.back();
    return name.size() > kSkinFileExtension.size() && HasSkinExtension(name) && FoldAscii(name) != "desktop.ini";
}

bool IsSkinArchiveEntry(const std::vector<std::string>& parts)
{
    return !HasHiddenPart(parts) && IsSkinArchive(Utf8ToPath(parts.back()));
}

std::vector<TFoundSkin> RankedSkins(std::vector<std::vector<std::string>> skinFiles, const fs::path& root)
{
    // Depth decides before spelling: "z.ini" comes ahead of "a/b.ini". Equal paths end up side by
    // side, which the duplicate check below relies on.
    std::sort(skinFiles.begin(), skinFiles.end(), [](const auto& a, const auto& b) {
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    std::vector<TFoundSkin> skins;
    for (const auto& parts : skinFiles) {
        std::string name = JoinParts(parts);
        // Compared exactly, so names differing in letter case remain two skins.
        if (!skins.empty() && skins.back().Name == name) continue;
        fs::path file = root;
        for (const std::string& part : parts)
            file /= Utf8ToPath(part);
        skins.push_back({std::move(name), std::move(file)});
    }
    return skins;
}

std::string StemOf(const std::string& fileName)
{
    // Cuts at the last dot: "a.b.ini" gives "a.b". Pass a file name, since a dot in a folder name
    // would be cut at too.
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::size_t FindNamedSkin(const std::vector<TFoundSkin>& skins, std::string_view name, const std::string& place)
{
    std::string wanted = FoldAscii(name);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    // The whole path decides first, then the file name, then the file name
    // without its extension.
    auto keyOf = [&skins](std::size_t i, int rank) {
        const std::string path = FoldAscii(skins[i].Name);
        // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
        const std::string file = path.substr(path.rfind('/') + 1);
        return rank == 0 ? path : rank == 1 ? file : StemOf(file);
    };
    std::string list;
    for (const TFoundSkin& skin : skins)
        list += (list.empty() ? "" : ", ") + skin.Name;
    // With "Face.ini" and "b/Face.ini", the name "face.ini" matches one path at rank 0 and is
    // settled there. "face" matches nothing until rank 2, where it fits both and throws.
    for (int rank = 0; rank < 3; ++rank) {
        std::vector<std::size_t> matches;
        for (std::size_t i = 0; i < skins.size(); ++i)
            if (keyOf(i, rank) == wanted) matches.push_back(i);
        if (matches.size() == 1) return matches.front();
        if (matches.size() > 1)
            throw EArchiveError(place + " には \"" + std::string(name) +
                                "\" に当たるスキンが複数あります。次のどれかを書いてください: " + list);
    }
    throw EArchiveError(place + " にスキン \"" + std::string(name) +
                        "\" はありません。あるのは次のスキンです: " + list);
}

} // namespace o2t
