// TSkinArchive over arbitrary bytes: a ZIP or LHA skin archive extracted into
// a private folder. Refusing an archive is fine (EO2TError and its kinds);
// whatever happens, nothing may be written outside the extraction folder,
// an accepted archive must have its skins inside it, and nothing may be
// left behind once the archive is closed or refused.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "base/Errors.h"
#include "base/PrivateFolder.h"
#include "skin/SkinArchive.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// Smaller than the tool's own limits, so that archive bombs are refused
// quickly; the checks that refuse them are the same.
constexpr TArchiveLimits kLimits{std::uint64_t{8} << 20, 2000};

// The input goes to <root>/in/skin.zip; extraction folders are made in
// <root>/out, which must be empty again after every input.
struct TFuzzRoot {
    TFuzzRoot()
    {
        fs::create_directories(Root / "in");
        fs::create_directories(Root / "out");
    }
    TPrivateFolder Folder{"o2t-fuzz-archive-"};
    fs::path Root = Folder.Path();
};

TFuzzRoot& FuzzRoot()
{
    static TFuzzRoot root;
    return root;
}

bool IsInside(const fs::path& file, const fs::path& folder)
{
    // By components, so either separator counts.
    const fs::path f = file.lexically_normal(), d = folder.lexically_normal();
    auto [fi, di] = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
    return di == d.end() && fi != f.end();
}

// Everything below root is the input, the out folder, or inside the one
// extraction folder (when there is one).
void CheckNothingOutside(const fs::path& root, const fs::path& input, const fs::path& extraction)
{
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        if (p == input || p == input.parent_path() || p == root / "out") continue;
        FUZZ_CHECK(!extraction.empty() && (p == extraction || IsInside(p, extraction)));
        FUZZ_CHECK(!entry.is_symlink());
    }
}

void CheckArchive(const TSkinArchive& archive)
{
    FUZZ_CHECK(!archive.Skins().empty());
    for (std::size_t i = 0; i < archive.Skins().size(); ++i) {
        const TFoundSkin& skin = archive.Skins()[i];
        FUZZ_CHECK(IsInside(skin.File, archive.Folder()));
        FUZZ_CHECK(fs::is_regular_file(skin.File));
        FUZZ_CHECK(archive.Holds(skin.File));
        FUZZ_CHECK(!archive.Title(i).empty());
        FUZZ_CHECK(archive.SaveName(i).parent_path() == archive.Path().parent_path());
        FUZZ_CHECK(archive.TitleFor(skin.File) == archive.Title(i));
        try {
            FUZZ_CHECK(archive.FindSkin(skin.Name) < archive.Skins().size());
        } catch (const EArchiveError&) {
            // Two skins whose names differ only in letter case match both.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzRoot& root = FuzzRoot();
    // The extension only marks the file as an archive; the format is read
    // from the content.
    const fs::path input = root.Root / "in" / (size % 2 ? "skin.lzh" : "skin.zip");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }
    try {
        const TSkinArchive archive(input, kLimits, root.Root / "out");
        CheckNothingOutside(root.Root, input, archive.Folder());
        CheckArchive(archive);
    } catch (const EO2TError&) {
    }
    CheckNothingOutside(root.Root, input, {});
    fs::remove(input);
    return 0;
}
