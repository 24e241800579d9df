#pragma once
// An open skin: what the reader made of the skin file, where it came from,
// and what was noticed about it. Plain data; composing and converting read
// it, and only the window's own commands change an element's display flags.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/AnsiText.h"
#include "skin/ConversionReport.h"
#include "skin/NativePath.h"
#include "skin/TBtn.h"

namespace o2t {

class TSkinArchive;

struct TSkinDocument {
    // The element table's slots; sections beyond them are not read.
    static constexpr int kTableSlots = 101;

    std::vector<TBtn> Btns = std::vector<TBtn>(kTableSlots, ResetBtn()); // kTableSlots records
    TStringList Rows;                                                    // the element list: section names as written
    TStringList SectionNames;                                            // every section of the file
    AnsiString SkinDir;               // folder of the skin file as text, with its separator
    std::filesystem::path SkinFolder; // the same folder, native
    AnsiString FaceName;
    std::array<AnsiString, 5> NextFaces;
    TListFont PlaylistFont;

    std::filesystem::path File; // the skin file, absolute; empty before the first open
    // The archive the skin was extracted from, kept while the skin is open
    // since its images are read again at every composition and save; empty
    // for a skin opened from a folder.
    std::shared_ptr<const TSkinArchive> Archive;

    // What the open and the last save noticed (an open starts anew; a save
    // replaces its own notes).
    TConversionReport Report;

    // Number of elements in use: the rows of the element list.
    int ElementCount() const { return static_cast<int>(Rows.size()); }
    // A skin with nothing in it: a file that opened (any file does) without
    // a single element, such as an empty file or one that is no skin.
    bool Empty() const { return Rows.empty(); }

    // The native file a skin text names (SkinDir followed by a value),
    // resolved as Windows would; match says how the name was found.
    std::filesystem::path NativePath(const AnsiString& text, TNameMatch* match = nullptr) const;
    // True when the text names an existing file (a folder does not count).
    bool SkinFileExists(const AnsiString& text) const;
    // The name a save proposes for a skin file (no extension): the file
    // without its extension, or, for a skin of the open archive, a name
    // beside the archive.
    std::filesystem::path ProposedSaveName(const std::filesystem::path& skinFile) const;
    // The same for the open skin.
    std::filesystem::path ProposedSaveName() const { return ProposedSaveName(File); }
    // The files the open skin is read from, so that a change to one of them
    // makes it stale: the archive it came from; otherwise the skin file and
    // the file every element's image names, a missing one too. Each once,
    // in the order of the elements.
    std::vector<std::filesystem::path> SourceFiles() const;
    // The same list made again as the disk is then, without the document:
    // a missing image that comes back, under any letter case the skin's
    // names are matched with, is found where it is.
    std::function<std::vector<std::filesystem::path>()> SourceFileFinder() const;
    // What a window title shows for the open skin: the program's title with
    // the skin's file name (or the archive's), or the title alone.
    std::string Title() const;
};

// The row of the element list whose section the note names (the first, as
// the reader takes the first of two equal sections); -1 for a note on the
// whole skin or a section that is not in the list.
int ReportItemRow(const TSkinDocument& document, const TReportItem& item);

} // namespace o2t
