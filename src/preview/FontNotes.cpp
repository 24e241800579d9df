#include "preview/FontNotes.h"

#include "preview/FontSystem.h"
#include "skin/Encoding.h"
#include "skin/SkinSession.h"

namespace {

// The section an element was read from, as written.
AnsiString SectionOf(const TSkinSession& session, const TBtn& element)
{
    for (int i = 0; i < session.ElementCount(); ++i)
        if (&session.Btns[i] == &element) return session.Rows[i];
    return element.Name;
}

} // namespace

void NoteSubstitutedFont(TSkinSession& session, const TBtn& element, const AnsiString& face, int charset)
{
    if (!session.Report.FirstTime("font\n" + face)) return;
    const std::string shown = AnsiToUtf8(face);
    const std::string drawn = session.Fonts().DrawnFamily(face, charset);
    std::string detail = "フォント \"" + shown + "\" はインストールされていないため、プレビューとメイン画像の文字は \"" +
                         drawn + "\" で描きました。";
    if (element.FontFace.empty()) detail += "(FontFace がない要素の既定のフォントです) ";
    detail += "元の見た目にするには、このフォントをインストールするか FontFace を直してください。"
              "変換後のスキンにこの要素のフォント行があれば、そこには \"" + shown + "\" のまま書かれます";
    session.Report.Add({TReportKind::FontSubstituted, TReportStage::Open, AnsiToUtf8(SectionOf(session, element)),
                        shown, std::move(detail)});
}
