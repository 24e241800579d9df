#include "convert/UnmappedElements.h"

#include <algorithm>

#include "convert/NextFaceReferences.h"
#include "base/Encoding.h"
#include "base/Errors.h"
#include "base/LineFile.h"
#include "base/SessionPaths.h"
#include "skin/SkinDocument.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace {

// Names that need no row: the converter writes lines for them on its own,
// they carry skin-wide values, or they are the off half of a switch, which
// the pressed picture shows and the on half's row makes a switch.
bool HasOwnRule(const AnsiString& name)
{
    static constexpr const char* kOffHalves[] = {"topmostoff", "allrepeatoff", "equalizeroff", "analyzeroff"};
    for (const char* off : kOffHalves)
        if (name == off) return true;
    return name == kWindowElement || name == "preference" || name.compare(0, 8, "nextface") == 0;
}

// The first fields of the table's rows, lower-cased as the converter compares them.
std::vector<AnsiString> RowNames(const TStringList& table)
{
    std::vector<AnsiString> names;
    TStringList fields;
    for (const AnsiString& row : table)
        if (SplitDelimited(row, ',', fields) != 0) names.push_back(LowerCase(fields[0]));
    return names;
}

} // namespace

std::vector<int> ElementsWithoutRow(const TSkinDocument& session, const TStringList& table)
{
    const std::vector<AnsiString> names = RowNames(table);
    std::vector<int> slots;
    for (int i = 0; i < session.ElementCount(); ++i) {
        const AnsiString& name = session.Btns[i].Name;
        if (!HasOwnRule(name) && std::find(names.begin(), names.end(), name) == names.end()) slots.push_back(i);
    }
    return slots;
}

void NoteUnmappedElements(TSkinDocument& session, const TStringList& table)
{
    session.Report.ClearStage(TReportStage::Save);
    for (int i : ElementsWithoutRow(session, table)) {
        const TBtn& e = session.Btns[i];
        const std::string name = AnsiToUtf8(e.Name);
        // The main images of a save never hold the analyzer's image.
        const bool drawn =
            (e.ShowImage && e.Name != kAnalyzerElement && session.SkinFileExists(e.ImagePath)) || e.ShowCaption;
        std::string detail = "Convert.dat に \"" + name + "\" の行がないため、この要素は" +
                             (drawn ? "メイン画像に背景として描かれるだけで、ボタンやフィールドになりません。"
                                    : "変換後のスキンに現れません。");
        detail += "部品にするには、CommandID.dat にある CommandID を付けて名前を決めるか、Convert.dat に \"" + name +
                  "\" の行を加えてください";
        session.Report.Add(
            {TReportKind::UnmappedElement, TReportStage::Save, AnsiToUtf8(session.Rows[i]), name, std::move(detail)});
    }
}

void NoteConversionTable(TSkinDocument& session, const TSessionPaths& paths)
{
    TStringList table;
    LoadLines(paths.SideFile("Convert.dat"), table);
    NoteUnmappedElements(session, table);
    // Saved under the proposed name, beside the skin.
    NextFaceReferences(session, session.ProposedSaveName().parent_path());
}

bool NoteConversionTableIfReadable(TSkinDocument& session, const TSessionPaths& paths)
{
    try {
        NoteConversionTable(session, paths);
    } catch (const EFOpenError&) {
        return false;
    }
    return true;
}

} // namespace o2t
