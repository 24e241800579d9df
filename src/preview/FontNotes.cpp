/*
 * Adds one report entry for a caption face that is not installed, naming the family drawn in its
 * place and the section of the element passed in. The lookups take the face unconverted; only the
 * report's text uses UTF-8.
 */
#include "preview/FontNotes.h"

#include "preview/FontSystem.h"
#include "base/Encoding.h"
#include "skin/SkinDocument.h"

namespace o2t {

namespace {

// The section an element was read from, as written.
AnsiString SectionOf(const TSkinDocument& document, const TBtn& element)
{
    // Matched by address, so the element must be the one inside Btns; a copy falls through to its
    // Name.
    for (int i = 0; i < document.ElementCount(); ++i)
        if (&document.Btns[i] == &element) return document.Rows[i];
    return element.Name;
}

} // namespace

void NoteSubstitutedFont(TFontSystem& fonts, TSkinDocument& document, const TBtn& element, const AnsiString& face,
                         int charset)
{
    // Comes before DrawnFamily so that repeated captions skip that work and the building of the
    // text.
    if (!document.Report.FirstTime("font\n" + face)) return;
    const std::string shown = AnsiToUtf8(face);
    const std::string drawn = fonts.DrawnFamily(face, charset);
    std::string detail = "フォント \"" + shown +
                         "\" はインストールされていないため、プレビューとメイン画像の文字は \"" + drawn +
                         "\" で描きました。";
    if (element.FontFace.empty()) detail += "(FontFace がない要素の既定のフォントです) ";
    detail += "元の見た目にするには、このフォントをインストールするか FontFace を直してください。"
              "変換後のスキンにこの要素のフォント行があれば、そこには \"" +
              shown + "\" のまま書かれます";
    document.Report.Add({TReportKind::FontSubstituted, TReportStage::Open, AnsiToUtf8(SectionOf(document, element)),
                         shown, std::move(detail)});
}

} // namespace o2t
