/*
 * Turns the texts of an open skin into native files, the name a save proposes, a window title and
 * the list of files the skin depends on. One resolver serves both the direct lookups and the
 * finder, so that a watcher and a composition look for an image in the same place. Whether the
 * document holds an archive decides most answers: its name then stands in for the extracted
 * file's.
 */
#include "skin/SkinDocument.h"

#include <algorithm>

#include "base/Encoding.h"
#include "base/FileIO.h"
#include "base/Version.h"
#include "skin/SkinArchive.h"
#include "base/NativeText.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// A skin text below the skin's folder is found from there; any other from
// the root it names, or the working folder.
fs::path ResolveSkinText(const AnsiString& skinDir, const fs::path& skinFolder, const fs::path& workingFolder,
                         const AnsiString& text, TNameMatch* match)
{
    // SkinDir ends in a separator, so "/skins/A/" does not claim a text in "/skins/AB/". The rest,
    // such as "play.bmp", is looked up below the native folder, which spares the folder part a
    // conversion from text.
    if (!skinDir.empty() && text.starts_with(skinDir))
        return ResolveSkinFile(skinFolder, std::string_view(text).substr(skinDir.size()), match);
    const fs::path native = TextToNative(text);
    return native.is_absolute() ? ResolveSkinFile(native.root_path(), text, match)
                                : ResolveSkinFile(workingFolder, text, match);
}

} // namespace

fs::path TSkinDocument::NativePath(const AnsiString& text, TNameMatch* match) const
{
    return ResolveSkinText(SkinDir, SkinFolder, fs::current_path(), text, match);
}

bool TSkinDocument::SkinFileExists(const AnsiString& text) const
{
    return FileExists(NativePath(text));
}

fs::path TSkinDocument::ProposedSaveName(const fs::path& skinFile) const
{
    if (Archive && Archive->Holds(skinFile)) return Archive->SaveNameFor(skinFile);
    const std::string name = PathToUtf8(skinFile.filename());
    // Only the last dot counts: "dark.v2.ini" gives "dark.v2", and a name without a dot comes back
    // unchanged.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? skinFile : skinFile.parent_path() / Utf8ToPath(name.substr(0, dot));
}

std::vector<fs::path> TSkinDocument::SourceFiles() const
{
    return SourceFileFinder()();
}

std::function<std::vector<fs::path>()> TSkinDocument::SourceFileFinder() const
{
    if (File.empty()) return [] { return std::vector<fs::path>(); };
    // The finder keeps a copy of the path alone, so it does not hold the extracted archive alive.
    if (Archive) return [archive = Archive->Path()] { return std::vector<fs::path>{archive}; };
    TStringList images;
    for (int row = 0; row < ElementCount(); ++row) {
        const AnsiString& image = Btns[row].ImagePath;
        // An element without an image names the skin folder.
        if (!image.empty() && image != SkinDir) images.push_back(image);
    }
    // Copies only: the finder runs while the document may be read anew.
    return [file = File, skinDir = SkinDir, skinFolder = SkinFolder, working = fs::current_path(),
            images = std::move(images)] {
        std::vector<fs::path> files{file};
        for (const AnsiString& image : images) {
            fs::path found = ResolveSkinText(skinDir, skinFolder, working, image, nullptr);
            // Compared after resolving, since two different texts may lead to one file. The search
            // is linear, which suits a table of at most kTableSlots images.
            if (std::find(files.begin(), files.end(), found) == files.end()) files.push_back(std::move(found));
        }
        return files;
    };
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
