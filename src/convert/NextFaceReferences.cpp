/*
 * Turns a skin's next faces into the reference texts a save writes as SetTargetSSF lines, each
 * relative to the output folder. A face whose path cannot be written that way becomes a Save-stage
 * note in the document's report and the others go on. The converter calls this after composing and
 * before it creates the image folder, so the notes exist before any file is staged.
 */
#include "convert/NextFaceReferences.h"

#include <string>

#include "convert/RelativePath.h"
#include "skin/ConversionReport.h"
#include "base/Encoding.h"
#include "skin/SkinDocument.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// The section holding the next-face keys, for the note's row.
AnsiString PreferenceSection(const TSkinDocument& document)
{
    for (int i = 0; i < document.ElementCount(); ++i)
        if (document.Btns[i].Name == kPreferenceElement) return document.Rows[i];
    return {};
}

void NoteUnreachable(TSkinDocument& document, const AnsiString& face, const std::string& unwritable)
{
    // A plain prefix cut: with SkinDir "skins/a/", "skins/a/sub/b.ini" is noted as "sub/b.ini",
    // while a face outside that folder keeps its full text.
    const AnsiString value = face.starts_with(document.SkinDir) ? face.substr(document.SkinDir.size()) : face;
    document.Report.Add({TReportKind::NextFaceUnreachable, TReportStage::Save, AnsiToUtf8(PreferenceSection(document)),
                         AnsiToUtf8(value),
                         "\"" + unwritable +
                             "\" にはシフトJIS (コードページ 932) で表せない文字があるため、変換したスキンから"
                             "このフェイスを参照できません。SetTargetSSF 行は書かれません。"
                             "フォルダー名を付け直すか、スキンと同じフォルダーに保存してください"});
}

} // namespace

std::vector<AnsiString> NextFaceReferences(TSkinDocument& document, const fs::path& outputFolder,
                                           const TNextFaceOutput& nextFaceOutput)
{
    std::vector<AnsiString> references;
    bool hasWindow = false;
    for (int i = 0; i < document.ElementCount(); ++i)
        hasWindow = hasWindow || document.Btns[i].Name == kWindowElement;
    // The converter writes the references only at a window element, so without one neither
    // references nor notes are made.
    if (!hasWindow) return references;
    for (const AnsiString& face : document.NextFaces) {
        // A missing face is dropped without a note, so the result can be shorter than NextFaces
        // and its indexes need not match.
        if (!document.SkinFileExists(face)) continue;
        const fs::path source = document.NativePath(face);
        fs::path target = document.ProposedSaveName(source);
        target += ".ssf";
        // Replaces the whole target, so the callback's path must already carry its extension.
        if (nextFaceOutput) target = nextFaceOutput(source);
        std::string unwritable;
        if (auto reference = RelativeNativePathText(outputFolder, target, &unwritable))
            references.push_back(std::move(*reference));
        else
            NoteUnreachable(document, face, unwritable);
    }
    return references;
}

} // namespace o2t
