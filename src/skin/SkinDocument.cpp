#include "skin/SkinDocument.h"

#include <algorithm>

#include "base/Encoding.h"
#include "base/FileIO.h"
#include "base/Version.h"
#include "skin/SkinArchive.h"
#include "base/NativeText.h"

namespace o2t {

namespace fs = std::filesystem;

fs::path TSkinDocument::NativePath(const AnsiString& text, TNameMatch* match) const
{
    if (!SkinDir.empty() && text.starts_with(SkinDir))
        return ResolveSkinFile(SkinFolder, std::string_view(text).substr(SkinDir.size()), match);
    const fs::path native = TextToNative(text);
    return native.is_absolute() ? ResolveSkinFile(native.root_path(), text, match)
                                : ResolveSkinFile(fs::current_path(), text, match);
}

bool TSkinDocument::SkinFileExists(const AnsiString& text) const
{
    return FileExists(NativePath(text));
}

fs::path TSkinDocument::ProposedSaveName(const fs::path& skinFile) const
{
    if (Archive && Archive->Holds(skinFile)) return Archive->SaveNameFor(skinFile);
    const std::string name = PathToUtf8(skinFile.filename());
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? skinFile : skinFile.parent_path() / Utf8ToPath(name.substr(0, dot));
}

std::vector<fs::path> TSkinDocument::SourceFiles() const
{
    if (File.empty()) return {};
    if (Archive) return {Archive->Path()};
    std::vector<fs::path> files{File};
    for (int row = 0; row < ElementCount(); ++row) {
        const AnsiString& image = Btns[row].ImagePath;
        // An element without an image names the skin folder.
        if (image.empty() || image == SkinDir) continue;
        fs::path file = NativePath(image);
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
    }
    return files;
}

std::string TSkinDocument::Title() const
{
    if (File.empty()) return kProgramTitle;
    return std::string(kProgramTitle) + " [" + (Archive ? Archive->TitleFor(File) : PathToUtf8(File.filename())) + "]";
}

int ReportItemRow(const TSkinDocument& document, const TReportItem& item)
{
    if (item.Section.empty()) return -1;
    // Sections are compared as written; the note holds them as UTF-8.
    for (int row = 0; row < document.ElementCount(); ++row)
        if (AnsiToUtf8(document.Rows[row]) == item.Section) return row;
    return -1;
}

} // namespace o2t
