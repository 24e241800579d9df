#pragma once
// The report's note on a caption face that is not installed.

#include "skin/AnsiText.h"

class TSkinSession;
struct TBtn;

// Notes once per face, at its first drawn caption, which family drew it
// instead; a recomposition finds the face noted and costs a set lookup.
void NoteSubstitutedFont(TSkinSession& session, const TBtn& element, const AnsiString& face, int charset);
