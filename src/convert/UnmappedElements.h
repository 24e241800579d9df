#pragma once
// The elements a save turns into nothing of their own, found without
// writing anything, for the report.

#include <vector>

#include "skin/AnsiText.h"

class TSkinSession;

// The slots of the elements that no row of the conversion table names and
// that need none (the window, the next face buttons, the preference element,
// the off half of a switch): at most part of the background.
std::vector<int> ElementsWithoutRow(const TSkinSession& session, const TStringList& table);

// Replaces the report's save notes with one note per such element.
void NoteUnmappedElements(TSkinSession& session, const TStringList& table);

// The notes a save would take, without saving: reads "Convert.dat" as a save
// does (throws EFOpenError) and notes its unmapped elements, and the next
// faces a save under the proposed name could not refer to.
void NoteConversionTable(TSkinSession& session);

// The same right after an open, for a window that shows the notes at once.
// A table that cannot be read leaves the notes as they are: the save reports
// it. True when the table was read.
bool NoteConversionTableIfReadable(TSkinSession& session);
