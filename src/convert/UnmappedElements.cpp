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
    return name == kWindowElement || name == kPreferenceElement || IsNextFaceElement(name);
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

std::vector<int> ElementsWithoutRow(const TSkinDocument& document, const TStringList& table)
{
    const std::vector<AnsiString> names = RowNames(table);
    std::vector<int> slots;
    for (int i = 0; i < document.ElementCount(); ++i) {
        const AnsiString& name = document.Btns[i].Name;
        if (!HasOwnRule(name) && std::find(names.begin(), names.end(), name) == names.end()) slots.push_back(i);
    }
    return slots;
}

void NoteUnmappedElements(TSkinDocument& document, const TStringList& table)
{
    document.Report.ClearStage(TReportStage::Save);
    for (int i : ElementsWithoutRow(document, table)) {
        const TBtn& e = document.Btns[i];
        const std::string name = AnsiToUtf8(e.Name);
        // The main images of a save never hold the analyzer's image.
        const bool drawn =
            (e.ShowImage && e.Name != kAnalyzerElement && document.SkinFileExists(e.ImagePath)) || e.ShowCaption;
        std::string detail = std::string(kConvertTableFile) + " に \"" + name + "\" の行がないため、この要素は" +
                             (drawn ? "メイン画像に背景として描かれるだけで、ボタンやフィールドになりません。"
                                    : "変換後のスキンに現れません。");
        detail += "部品にするには、" + std::string(kCommandIdFile) + " にある CommandID を付けて名前を決めるか、" +
                  kConvertTableFile + " に \"" + name + "\" の行を加えてください";
        document.Report.Add(
            {TReportKind::UnmappedElement, TReportStage::Save, AnsiToUtf8(document.Rows[i]), name, std::move(detail)});
    }
}

void NoteConversionTable(TSkinDocument& document, const TSessionPaths& paths)
{
    TStringList table;
    LoadLines(paths.ConvertTableFile(), table);
    NoteUnmappedElements(document, table);
    // Saved under the proposed name, beside the skin.
    NextFaceReferences(document, document.ProposedSaveName().parent_path());
}

bool NoteConversionTableIfReadable(TSkinDocument& document, const TSessionPaths& paths)
{
    try {
        NoteConversionTable(document, paths);
    } catch (const EFOpenError&) {
        return false;
    }
    return true;
}

} // namespace o2t
