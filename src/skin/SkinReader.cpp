// Opening a skin: the element table from the skin file, the command map and
// the images' sizes and key colours.

#include "skin/SkinSession.h"

#include <string>

#include "image/FileIO.h"
#include "image/GraphicUnit.h"
#include "skin/Errors.h"
#include "skin/IniFile.h"
#include "skin/LineFile.h"
#include "skin/NativePath.h"
#include "skin/PathText.h"
#include "skin/ReaderNotes.h"
#include "skin/SkinArchive.h"
#include "skin/TextHelpers.h"
#include "skin/ValueHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNextFaceKeys[] = {"NextFace", "NextFace2", "NextFace3", "NextFace4", "NextFace5"};

AnsiString WidenCommas(const AnsiString& option)
{
    AnsiString out;
    for (char c : option) {
        out += c;
        if (c == ',') out += ' ';
    }
    return out;
}

// The path with the extension of its file name removed.
fs::path WithoutExtension(const fs::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.parent_path() / name.substr(0, dot);
}

std::int32_t PixelsToPoints(std::int32_t pixels)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(pixels) * 72 / TSkinSession::kScreenPixelsPerInch);
}

} // namespace

namespace {

class TElementReader {
public:
    TElementReader(TSkinSession& session, const TIniFile& ini, const TStringList& commandMap)
        : s_(session), ini_(ini), commandMap_(commandMap)
    {
    }

    void Read(const AnsiString& section, TBtn& btn)
    {
        s_.Rows.push_back(section);
        btn.Name = LowerCase(section);
        ReadKeys(section, btn);
        ApplyCommandMap(btn);
        if (btn.Name == "preference") ReadPreference(section);
        if (LowerCase(btn.Category) == "playlist") ReadPlaylist(section);
        NoteNamedFile(s_, section, "Image", btn.ImagePath, TNamedFile::Image);
        if (s_.SkinFileExists(btn.ImagePath)) ReadImage(section, btn);
        if (HasOption(btn.Options, "CAPTION")) btn.ShowCaption = true;
        for (std::size_t i = 1; i < s_.NotShowCaptions.size(); ++i)
            if (LowerCase(s_.NotShowCaptions[i]) == btn.Name) btn.ShowCaption = false;
        if (btn.Name != "analyzer") btn.ShowImage = true;
    }

private:
    // ReadInteger, noting a text that is no number.
    std::int32_t Integer(const AnsiString& section, const char* key, std::int32_t defaultValue)
    {
        const std::optional<AnsiString> text = ini_.ReadValue(section, key);
        NoteIntegerKey(s_.Report, section, key, text, defaultValue);
        return text ? TextToIntDef(*text, defaultValue) : defaultValue;
    }

    void ReadKeys(const AnsiString& section, TBtn& btn)
    {
        btn.CommandID = Integer(section, "CommandID", 0);
        btn.ImagePath = s_.SkinDir + ini_.ReadString(section, "Image", "");
        btn.TipHint = ini_.ReadString(section, "TipHint", "");
        btn.PosX = Integer(section, "PosX", 0);
        btn.PosY = Integer(section, "PosY", 0);
        btn.Width = Integer(section, "Width", 0);
        btn.Height = Integer(section, "Height", 0);
        btn.FontSize = PixelsToPoints(Integer(section, "FontSize", 0));
        btn.FontFace = ini_.ReadString(section, "FontFace", "");
        btn.Caption = ini_.ReadString(section, "Caption", "");
        btn.FontColor = ini_.ReadString(section, "FontColor", "");
        btn.FontShadow = ini_.ReadString(section, "FontShadow", "");
        btn.Options = WidenCommas(ini_.ReadString(section, "Option", ""));
        btn.Category = ini_.ReadString(section, "Category", "");
    }

    void ApplyCommandMap(TBtn& btn)
    {
        const std::string id = std::to_string(btn.CommandID);
        TStringList items;
        for (const AnsiString& line : commandMap_) {
            if (SplitDelimited(line, ',', items) == 0) continue;
            if (items[0] != id) continue;
            if (items.size() < 3) throw EListError(2);
            if (!items[2].empty()) btn.Name = LowerCase(items[2]);
        }
    }

    void ReadPreference(const AnsiString& section)
    {
        for (std::size_t i = 0; i < s_.NextFaces.size(); ++i) {
            s_.NextFaces[i] = s_.SkinDir + ini_.ReadString(section, kNextFaceKeys[i], "");
            NoteNamedFile(s_, section, kNextFaceKeys[i], s_.NextFaces[i], TNamedFile::NextFace);
        }
        s_.FaceName = ini_.ReadString(section, "FACENAME", "");
    }

    void ReadPlaylist(const AnsiString& section)
    {
        TListFont& font = s_.PlaylistFont;
        font.TextColor = ColorFromText(ini_.ReadString(section, "TextColor", "0x00000000"));
        font.BackColor1 = ColorFromText(ini_.ReadString(section, "BackColor1", "0x00000000"));
        font.BackColor2 = ColorFromText(ini_.ReadString(section, "BackColor2", "0x00800000"));
        font.TextColorPlaying = ColorFromText(ini_.ReadString(section, "TextColorPlaying", "0x00CCCCCC"));
        font.BackColorPlaying = ColorFromText(ini_.ReadString(section, "BackColorPlaying", "0x000000FF"));
        font.FontFace = ini_.ReadString(section, "FontFace", "MS UI Gothic");
        font.FontSize = PixelsToPoints(Integer(section, "FontSize", 11));
    }

    void ReadImage(const AnsiString& section, TBtn& btn)
    {
        const fs::path file = s_.NativePath(btn.ImagePath);
        const AnsiString ext = LowerCase(ExtractFileExt(btn.ImagePath));
        if (ext == ".bmp") btn.ImageType = 0;
        if (ext == ".png") btn.ImageType = 1;

        // The decoded picture is looked at where the cache keeps it.
        const auto image = DecodedImageFile(file, &s_.Images());
        const TBitmap none;
        const TBitmap& scratch = image ? image->Color : none;
        btn.UseColorKey = false;
        if (HasOption(btn.Options, "COLORKEY")) {
            btn.UseColorKey = true;
            const AnsiString key = ini_.ReadString(section, "Colorkey", "");
            btn.ColorKey = key.empty() ? scratch.Pixel(0, 0) : ColorFromText(key);
        }
        if (HasOption(btn.Options, "TRANSPARENT")) {
            btn.UseColorKey = true;
            if (HasAlphaChannel(file, &s_.Images()))
                btn.ColorKey = scratch.Pixel(0, 0);
            else if (HasTransparentColor(file, &s_.Images()))
                btn.ColorKey = GetTransparentColor(file, &s_.Images());
            else
                btn.ColorKey = scratch.Pixel(0, 0);
        }
        btn.ImageWidth = scratch.Width();
        btn.PushButton = false;
        const int imageHeight = scratch.Height();
        if (imageHeight / 2 == btn.Height) btn.Options += ",PUSHBUTTON";
        btn.StateHeight = imageHeight;
        if (imageHeight > btn.Height && HasOption(btn.Options, "PUSHBUTTON")) {
            btn.StateHeight = imageHeight / 2;
            btn.PushButton = true;
        }
        NoteImageSize(s_, section, btn);
        if (btn.Width == 0) btn.Width = btn.ImageWidth;
        if (btn.Height == 0) btn.Height = btn.StateHeight;
    }

    TSkinSession& s_;
    const TIniFile& ini_;
    const TStringList& commandMap_;
};

} // namespace

void TSkinSession::OpenSkin(const fs::path& givenPath)
{
    const fs::path path = fs::absolute(givenPath);
    if (IsSkinArchive(path)) {
        OpenArchiveSkin(std::make_shared<const TSkinArchive>(path), 0);
        return;
    }

    ResetBtns();
    Rows.clear();
    SectionNames.clear();
    if (Archive && !Archive->Holds(path)) Archive.reset();
    Report.Clear();
    if (Archive)
        for (const TReportItem& note : Archive->Notes()) Report.Add(note);

    TStringList commandMap;
    LoadLines(SideFile("CommandID.dat"), commandMap);

    SaveFileName = Archive ? Archive->SaveNameFor(path) : WithoutExtension(path);
    Title = std::string(kProgramTitle) + " [" + (Archive ? Archive->TitleFor(path) : path.filename().string()) + "]";

    TStringList lines;
    LoadLines(path, lines);
    for (const AnsiString& line : lines) {
        const AnsiString text = CutComment(Trim(line), ';');
        if (FirstChar(text) == "[" && LastChar(text) == "]") SectionNames.push_back(text.substr(1, text.size() - 2));
    }

    // The comment-free copy all key lookups read; it stays after the open.
    for (AnsiString& line : lines) line = CutComment(Trim(line), ';');
    SaveLines(lines, TmpFile());
    const TIniFile ini(lines);

    skinFolder_ = path.parent_path();
    SkinDir = NativeToText(skinFolder_);
    if (SkinDir.empty() || SkinDir.back() != '/') SkinDir += '/';

    TElementReader reader(*this, ini, commandMap);
    std::size_t slot = 0;
    for (const AnsiString& section : SectionNames) {
        if (!ini.SectionExists(section)) continue;
        // The table holds kTableSlots elements; sections beyond it are not read.
        if (slot >= Btns.size()) {
            NoteSectionsNotRead(Report, SectionNames, &section - SectionNames.data(), ini, Btns.size());
            break;
        }
        reader.Read(section, Btns[slot]);
        ++slot;
    }

    for (int i = 0; i < ElementCount(); ++i) {
        const TBtn& window = Btns[i];
        if (window.Name != "window") continue;
        MakeWindowMask(window.ImagePath, window.UseColorKey, window.ColorKey);
        // Looked at as the composition looks at it, the name found before kept.
        const auto decoded = WindowImage(window.ImagePath);
        const int width = decoded ? decoded->Color.Width() : 0, height = decoded ? decoded->Color.Height() : 0;
        for (TPreviewImage* image : {&Image1, &Image2, &Image3}) {
            image->Left = 0;
            image->Top = 0;
            image->Width = width;
            image->Height = height;
            SetBitmapSize(image->Picture, width, height);
        }
    }

    ItemIndex = Rows.empty() ? -1 : 0;
    ComposePreview(!CheckBox3);
}
