// Captions: the text of an element drawn into the states that show it.

#include "preview/ElementDrawing.h"
#include "preview/FontNotes.h"
#include "preview/FontSystem.h"
#include "skin/SkinSession.h"
#include "skin/ValueHelpers.h"

AnsiString DrawCaption(TSkinSession& session, TBitmap& target, const TBtn& element)
{
    const AnsiString face = element.FontFace.empty() ? AnsiString("Arial") : element.FontFace;
    const int points = element.FontSize == 0 ? 10 : element.FontSize;
    // The colour is converted before the caption is looked at, so an element
    // with a bad colour fails also when its caption is empty.
    const TColor colour = ColorFromText(element.FontColor);
    AnsiString charsetName;
    const int charset = session.Fonts().GetFontCharset(face, charsetName);
    if (element.Caption.empty()) return charsetName;
    if (charsetName.empty()) NoteSubstitutedFont(session, element, face, charset);
    session.Fonts().DrawText(target, element.PosX, element.PosY, face, points, colour, charset, element.Caption);
    return charsetName;
}

AnsiString DrawElementCaption(TSkinSession& session, const TBtn& element)
{
    const TStateFlags states = ElementStates(element, false);
    AnsiString charsetName;
    if (states.ShowNormal) charsetName = DrawCaption(session, session.NormalBitmap, element);
    if (states.ShowPressed) charsetName = DrawCaption(session, session.PressedBitmap, element);
    if (states.ShowInactive) charsetName = DrawCaption(session, session.InactiveBitmap, element);
    return charsetName;
}
