#pragma once
// The report's note on a caption face that is not installed.

#include "base/AnsiText.h"

namespace o2t {

class TCaptionFonts;
struct TBtn;
struct TSkinDocument;

// Notes once per face, at its first drawn caption, which family drew it
// instead; a recomposition finds the face noted and costs a set lookup.
void NoteSubstitutedFont(TCaptionFonts& fonts, TSkinDocument& document, const TBtn& element, const AnsiString& face,
                         int charset);

} // namespace o2t
