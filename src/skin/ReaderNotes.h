#pragma once
// The notes the reader takes while it opens a skin. Each is a small call at
// the place where the reader already has what the note needs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/AnsiText.h"
#include "skin/NativePath.h"

namespace o2t {

class TConversionReport;
class TIniFile;
struct TBtn;
struct TSkinDocument;

// An integer key present with a text that is no number (the reader took
// its default).
void NoteIntegerKey(TConversionReport& report, const AnsiString& section, std::string_view key,
                    const std::optional<AnsiString>& text, std::int32_t defaultValue);

enum class TNamedFile { Image, NextFace };

// A file a skin text names, as the document finds it: the path, how its
// name matched, and whether a file is there (TSkinDocument::SkinFileExists).
struct TFoundFile {
    std::filesystem::path File;
    TNameMatch Match = TNameMatch::NotFound;
    bool Exists = false;
};
TFoundFile FindSkinFile(const TSkinDocument& document, const AnsiString& path);

// A file the skin names through key (SkinDir followed by the value): missing,
// or found only by ignoring letter case or in its other encoding. An empty
// value names nothing. The second form takes the file as already found.
void NoteNamedFile(TSkinDocument& document, const AnsiString& section, std::string_view key, const AnsiString& path,
                   TNamedFile kind);
void NoteNamedFile(TSkinDocument& document, const AnsiString& section, std::string_view key, const AnsiString& path,
                   TNamedFile kind, const TFoundFile& found);

// An image whose width or state height differs from the element's Width or
// Height as written (0: not written, so nothing to differ from).
void NoteImageSize(TSkinDocument& document, const AnsiString& section, const TBtn& element);

// The sections from sections[first] on that hold keys but find no slot.
void NoteSectionsNotRead(TConversionReport& report, const TStringList& sections, std::size_t first, const TIniFile& ini,
                         std::size_t slots);

// A skin without a window element, or without elements: its main images
// come out as one empty pixel.
void NoteNothingDrawn(TSkinDocument& document);

} // namespace o2t
