#pragma once
// The notes the reader takes while it opens a skin. Each is a small call at
// the place where the reader already has what the note needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/AnsiText.h"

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

// A file the skin names through key (SkinDir followed by the value): missing,
// or found only by ignoring letter case or in its other encoding. An empty
// value names nothing.
void NoteNamedFile(TSkinDocument& document, const AnsiString& section, std::string_view key, const AnsiString& path,
                   TNamedFile kind);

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
