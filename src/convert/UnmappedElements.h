#pragma once
// The elements a save turns into nothing of their own, found without
// writing anything, for the report.

#include <vector>

#include "base/AnsiText.h"

namespace o2t {

struct TSessionPaths;
struct TSkinDocument;

// The slots of the elements that no row of the conversion table names and
// that need none (the window, the next face buttons, the preference element,
// the off half of a switch): at most part of the background.
std::vector<int> ElementsWithoutRow(const TSkinDocument& document, const TStringList& table);

// Replaces the report's save notes with one note per such element.
void NoteUnmappedElements(TSkinDocument& document, const TStringList& table);

// The notes a save would take, without saving: reads "Convert.dat" as a save
// does (throws EFOpenError) and notes its unmapped elements, and the next
// faces a save under the proposed name could not refer to.
void NoteConversionTable(TSkinDocument& document, const TSessionPaths& paths);

// The same right after an open, for a window that shows the notes at once.
// A table that cannot be read leaves the notes as they are: the save reports
// it. True when the table was read.
bool NoteConversionTableIfReadable(TSkinDocument& document, const TSessionPaths& paths);

} // namespace o2t
