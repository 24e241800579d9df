// Captions: the text of an element drawn into the states that show it.

#include "preview/ElementDrawing.h"
#include "preview/FontNotes.h"
#include "preview/CaptionFonts.h"
#include "skin/ValueHelpers.h"

namespace o2t {

AnsiString CaptionFace(const TBtn& element)
{
    return element.FontFace.empty() ? AnsiString("Arial") : element.FontFace;
}

AnsiString DrawCaption(TCaptionFonts& fonts, TSkinDocument& document, TBitmap& target, const TBtn& element)
{
    const AnsiString face = CaptionFace(element);
    const int points = element.FontSize == 0 ? 10 : element.FontSize;
    // The colour is converted before the caption is looked at, so an element
    // with a bad colour fails also when its caption is empty.
    const TColor colour = ColorFromText(element.FontColor);
    AnsiString charsetName;
    const int charset = fonts.GetFontCharset(face, charsetName);
    if (element.Caption.empty()) return charsetName;
    if (charsetName.empty()) NoteSubstitutedFont(fonts, document, element, face, charset);
    fonts.DrawText(target, element.PosX, element.PosY, face, points, colour, charset, element.Caption);
    return charsetName;
}

AnsiString DrawElementCaption(TCaptionFonts& fonts, TSkinDocument& document, TStateBitmaps& states, const TBtn& element)
{
    const TStateFlags shown = ElementStates(element, TBars::Shown);
    AnsiString charsetName;
    if (shown.ShowNormal) charsetName = DrawCaption(fonts, document, states.Normal, element);
    if (shown.ShowPressed) charsetName = DrawCaption(fonts, document, states.Pressed, element);
    if (shown.ShowInactive) charsetName = DrawCaption(fonts, document, states.Inactive, element);
    return charsetName;
}

} // namespace o2t
