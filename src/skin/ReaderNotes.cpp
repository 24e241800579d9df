/*
 * Turns what the reader meets while it opens a skin into Japanese notes for the user. Each
 * function checks one condition, returns without a trace when there is nothing to tell, and
 * otherwise words a note that Add puts into the conversion report. Skin texts are held in the
 * skin's own encoding and become UTF-8 on the way into a note. For files, FindSkinFile resolves a
 * path once and NoteNamedFile judges the result, so a caller that already has that result can pass
 * it in.
 */
#include "skin/ReaderNotes.h"

#include <string>

#include "base/FileIO.h"
#include "skin/ConversionReport.h"
#include "base/Encoding.h"
#include "skin/IniFile.h"
#include "skin/NativePath.h"
#include "skin/SkinDocument.h"
#include "skin/TBtn.h"
#include "skin/ValueHelpers.h"
#include "base/NativeText.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& utf8)
{
    return "\"" + utf8 + "\"";
}

// A native name for the user: as it is when it is UTF-8, else read as code page 932.
std::string ShownNative(const fs::path& relative)
{
    // Each part in the encoding it was found in: a folder named in UTF-8
    // may hold files named in code page 932.
    std::string shown;
    for (const fs::path& part : relative) {
        const std::string bytes = GenericPathToUtf8(part);
        if (!shown.empty()) shown += '/';
        shown += IsValidUtf8(bytes) ? bytes : AnsiToUtf8(bytes);
    }
    return shown;
}

// The value of a path key as written: the path without SkinDir.
AnsiString ValueOf(const TSkinDocument& document, const AnsiString& path)
{
    // With SkinDir "skin\" the path "skin\a.bmp" gives "a.bmp". A path equal to SkinDir gives an
    // empty text, which NoteNamedFile takes as no file named. A path that does not begin with
    // SkinDir comes back whole.
    return path.starts_with(document.SkinDir) ? path.substr(document.SkinDir.size()) : path;
}

// Only the section is converted here: subject and detail must already be UTF-8.
void Add(TConversionReport& report, TReportKind kind, const AnsiString& section, std::string subject,
         std::string detail)
{
    report.Add({kind, TReportStage::Open, AnsiToUtf8(section), std::move(subject), std::move(detail)});
}

} // namespace

void NoteIntegerKey(TConversionReport& report, const AnsiString& section, std::string_view key,
                    const std::optional<AnsiString>& text, std::int32_t defaultValue)
{
    // An absent key is no mistake and gets no note. A key present with an empty value does get
    // one, with its own wording. The default is only printed here, so it must be the one the
    // reader really used.
    if (!text || ParseInteger(*text)) return;
    const std::string fallback = "既定値 " + std::to_string(defaultValue) + " を使いました";
    std::string detail = text->empty() ? "値が空のため、" + fallback
                                       : "値 " + Quoted(AnsiToUtf8(*text)) + " は数値ではないため、" + fallback;
    detail += "。10 進数か、0x で始まる 16 進数で書いてください";
    Add(report, TReportKind::NotANumber, section, std::string(key), std::move(detail));
}

TFoundFile FindSkinFile(const TSkinDocument& document, const AnsiString& path)
{
    TFoundFile found;
    // The name match and the presence of the file are two answers: NoteNamedFile reports the file
    // as missing when either one fails.
    found.File = document.NativePath(path, &found.Match);
    found.Exists = FileExists(found.File);
    return found;
}

void NoteNamedFile(TSkinDocument& document, const AnsiString& section, std::string_view key, const AnsiString& path,
                   TNamedFile kind)
{
    // Tested before the lookup, since with an empty value the path is just SkinDir and there is no
    // file to look for.
    if (ValueOf(document, path).empty()) return;
    NoteNamedFile(document, section, key, path, kind, FindSkinFile(document, path));
}

void NoteNamedFile(TSkinDocument& document, const AnsiString& section, std::string_view key, const AnsiString& path,
                   TNamedFile kind, const TFoundFile& namedFile)
{
    const AnsiString value = ValueOf(document, path);
    if (value.empty()) return;
    const TNameMatch match = namedFile.Match;
    const fs::path& file = namedFile.File;
    const std::string shown = AnsiToUtf8(value);
    const std::string keyText(key);
    if (match == TNameMatch::NotFound || !namedFile.Exists) {
        Add(document.Report, TReportKind::MissingFile, section, shown,
            kind == TNamedFile::Image
                ? keyText +
                      " の画像ファイルがありません。この要素の画像は描かれず、変換後のスキンにも入りません。"
                      "ファイルをスキンのフォルダーに置くか、" +
                      keyText + " の値を直してください"
                : keyText +
                      " のスキン設定ファイルがありません。SetTargetSSF 行は書かれません。"
                      "ファイルを置くか、" +
                      keyText + " の値を直してください");
        return;
    }
    // NotFound has returned above and Exact returns here, so the last else below stands for
    // OtherEncoding. A value added to TNameMatch would fall into it too.
    if (match == TNameMatch::Exact) return;
    const fs::path skinFolder = document.NativePath(document.SkinDir);
    // The folder goes through the same NativePath as the file, so that the two share a beginning
    // that lexically_relative can take off by text alone. The user then sees the name inside the
    // skin, not the full path.
    const std::string found = Quoted(ShownNative(file.lexically_relative(skinFolder)));
    if (match == TNameMatch::IgnoringCase)
        Add(document.Report, TReportKind::NameCase, section, shown,
            "大文字と小文字を区別しないときだけ " + found + " として見つかりました。" + keyText +
                " の値をファイル名どおりに直すと、どのシステムでも確実に読めます");
    else
        Add(document.Report, TReportKind::NameEncoding, section, shown,
            "ファイル名がスキン設定ファイルと別の文字コードで書かれていて、" + found +
                " として見つかりました。ファイル名を付け直すと確実に読めます");
}

void NoteImageSize(TSkinDocument& document, const AnsiString& section, const TBtn& element)
{
    TConversionReport& report = document.Report;
    const std::string subject = AnsiToUtf8(ValueOf(document, element.ImagePath));
    // Returns after this note, or an image that could not be read would also be reported as having
    // the wrong width and height.
    if (element.ImageWidth == 0 && element.StateHeight == 0) {
        Add(report, TReportKind::ImageSize, section, subject,
            "画像が空か、読めない形式です (BMP と PNG だけを読みます)。この要素の画像は描かれません");
        return;
    }
    if (element.Width != 0 && element.ImageWidth != element.Width)
        Add(report, TReportKind::ImageSize, section, subject,
            "画像の幅 " + std::to_string(element.ImageWidth) + " が Width " + std::to_string(element.Width) +
                " と違います。画像は全幅で描かれ、要素の範囲とずれます。画像か Width を合わせてください");
    // Checked apart from the width, so an image wrong in both ways gives two notes. For a push
    // button StateHeight is the height of one state: an image 40 high fits Height 20.
    if (element.Height != 0 && element.StateHeight != element.Height)
        Add(report, TReportKind::ImageSize, section, subject,
            (element.PushButton ? "押しボタン画像の 1 状態の高さ " : "画像の高さ ") +
                std::to_string(element.StateHeight) + " が Height " + std::to_string(element.Height) +
                " と違います。画像か Height を合わせてください (押しボタンの画像は、通常と押下の 2 状態を縦に"
                "並べて Height の 2 倍の高さにします)");
}

void NoteSectionsNotRead(TConversionReport& report, const TStringList& sections, std::size_t first, const TIniFile& ini,
                         std::size_t slots)
{
    std::size_t left = 0;
    // Listed sections that do not exist for the INI lookups are passed over. A count above zero
    // also proves that first is within the list, which the use of sections[first] below relies on.
    for (std::size_t i = first; i < sections.size(); ++i)
        if (ini.SectionExists(sections[i])) ++left;
    if (left == 0) return;
    Add(report, TReportKind::SectionsNotRead, sections[first], std::to_string(left) + " セクション",
        "要素は " + std::to_string(slots) + " 個までです。このセクションから後の " + std::to_string(left) +
            " 個のセクションは読み込まれず、変換されません。要素を減らすか、スキンを分けてください");
}

void NoteNothingDrawn(TSkinDocument& document)
{
    const int elements = document.ElementCount();
    // One window element anywhere in the list is enough to end without a note. An empty list falls
    // through the loop and gets the wording for no elements.
    for (int i = 0; i < elements; ++i)
        if (document.Btns[static_cast<std::size_t>(i)].Name == kWindowElement) return;
    // The whole skin's note: the picture the main images are drawn on is missing.
    Add(document.Report, TReportKind::NothingDrawn, {}, elements == 0 ? "要素なし" : "Window なし",
        elements == 0 ? "要素が 1 つもないため、メイン画像には何も描かれず 1×1 ピクセルになります。スキン"
                        "ファイルに [Window] と各要素のセクションを書いてください"
                      : "Window の要素がないため、メイン画像には何も描かれず 1×1 ピクセルになります。"
                        "[Window] セクションを作り、Image= にウィンドウの画像を書いてください");
}

} // namespace o2t
