// Opening a skin: the element table from the skin file, the command map and
// the images' sizes and key colours.

#include "skin/SkinReader.h"

#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/LineFile.h"
#include "base/NativeText.h"
#include "base/PathText.h"
#include "base/SideBySide.h"
#include "base/TextHelpers.h"
#include "image/GraphicUnit.h"
#include "skin/IniFile.h"
#include "skin/ReaderNotes.h"
#include "skin/SkinArchive.h"
#include "skin/ValueHelpers.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNextFaceKeys[] = {"NextFace", "NextFace2", "NextFace3", "NextFace4", "NextFace5"};

// Puts a space after every comma, so "COLORKEY,TRANSPARENT" is kept as "COLORKEY, TRANSPARENT". A
// space already there stays, and then there are two.
AnsiString WidenCommas(const AnsiString& option)
{
    AnsiString out;
    for (char c : option) {
        out += c;
        if (c == ',') out += ' ';
    }
    return out;
}

// Skins give font sizes in pixels of a 96-dpi screen; the table keeps points.
constexpr int kScreenPixelsPerInch = 96;

// The product is formed in 64 bits because a large size from a skin could overflow 32. The
// division drops the fraction: 16 pixels give 12 points, and 11 give 8, not 8.25.
std::int32_t PixelsToPoints(std::int32_t pixels)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(pixels) * 72 / kScreenPixelsPerInch);
}

} // namespace

namespace {

class TElementReader {
  public:
    TElementReader(TSkinDocument& document, const TReadSettings& settings, const TIniFile& ini,
                   const TStringList& commandMap)
        : s_(document), settings_(settings), ini_(ini), commandMap_(commandMap)
    {
    }

    // imageAhead: the file of the element's image, when it was found before.
    void Read(const AnsiString& section, TBtn& btn, const std::optional<TFoundFile>& imageAhead)
    {
        s_.Rows.push_back(section);
        btn.Name = LowerCase(section);
        ReadKeys(section, btn);
        ApplyCommandMap(btn);
        if (btn.Name == kPreferenceElement) ReadPreference(section);
        if (LowerCase(btn.Category) == kPlaylistCategory) ReadPlaylist(section);
        // Found once for the note, the check and the read.
        const TFoundFile image = imageAhead ? *imageAhead : FindSkinFile(s_, btn.ImagePath);
        NoteNamedFile(s_, section, "Image", btn.ImagePath, TNamedFile::Image, image);
        if (image.Exists) ReadImage(section, btn, image.File);
        if (HasOption(btn.Options, "CAPTION")) btn.ShowCaption = true;
        // The list's first line is not an entry.
        const TStringList& notShown = settings_.NotShowCaptions;
        for (std::size_t i = 1; i < notShown.size(); ++i)
            if (LowerCase(notShown[i]) == btn.Name) btn.ShowCaption = false;
        if (btn.Name != kAnalyzerElement) btn.ShowImage = true;
    }

  private:
    // ReadInteger, noting a text that is no number.
    std::int32_t Integer(const AnsiString& section, const char* key, std::int32_t defaultValue)
    {
        // Looked up once, so that the note and the value returned rest on the same text.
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
        // Compared as text, so a map line starting "07" does not match command 7. For command 7,
        // the line "7,x,Play" names the element "play". The loop goes on after a match, so the
        // last matching line with a third field wins; an empty third field leaves the name alone.
        const std::string id = std::to_string(btn.CommandID);
        TStringList items;
        for (const AnsiString& line : commandMap_) {
            if (SplitDelimited(line, ',', items) == 0) continue;
            if (items[0] != id) continue;
            // A matching line with fewer than three fields ends the whole open; lines for other
            // commands are not checked.
            if (items.size() < 3) throw EListError(2);
            if (!items[2].empty()) btn.Name = LowerCase(items[2]);
        }
    }

    void ReadPreference(const AnsiString& section)
    {
        // A missing key leaves the skin folder alone in its place, so an unused next face is not
        // an empty text.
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
        // The same key ReadKeys has read for the element, here with a default of 11 pixels, which
        // become 8 points.
        font.FontSize = PixelsToPoints(Integer(section, "FontSize", 11));
    }

    void ReadImage(const AnsiString& section, TBtn& btn, const fs::path& file)
    {
        const AnsiString ext = LowerCase(ExtractFileExt(btn.ImagePath));
        if (ext == ".bmp") btn.ImageType = 0;
        if (ext == ".png") btn.ImageType = 1;

        // The decoded picture is looked at where the cache keeps it. The
        // image reader's message says what is wrong; which file, the detail.
        std::shared_ptr<const TDecodedImage> image;
        try {
            image = DecodedImageFile(file, settings_.Images);
        } catch (EO2TError& e) {
            if (e.Detail().empty()) e.SetDetail(FileDetail(file));
            throw;
        }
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
            if (HasAlphaChannel(file, settings_.Images))
                btn.ColorKey = scratch.Pixel(0, 0);
            else if (HasTransparentColor(file, settings_.Images))
                btn.ColorKey = GetTransparentColor(file, settings_.Images);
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

    TSkinDocument& s_;
    const TReadSettings& settings_;
    const TIniFile& ini_;
    const TStringList& commandMap_;
};

} // namespace

namespace {

// Finds the image files the sections to be read name and decodes them into
// the cache, side by side, so that reading the sections one after the other
// finds both ready: the file of each slot (none where finding it failed, or
// with one thread, where the reader finds it itself). It only fills the
// cache: a file that fails to decode fails again, with its message and in
// its place, when its section is read.
std::vector<std::optional<TFoundFile>> FindImagesAhead(const TSkinDocument& d, const TIniFile& ini,
                                                       const TReadSettings& settings)
{
    if (!settings.Images || settings.DecodeThreads < 2) return {};
    std::vector<AnsiString> texts;
    for (const AnsiString& section : d.SectionNames) {
        if (texts.size() >= d.Btns.size()) break;
        if (ini.SectionExists(section)) texts.push_back(d.SkinDir + ini.ReadString(section, "Image", ""));
    }
    std::vector<std::optional<TFoundFile>> found(texts.size());
    RunSideBySide(texts.size(), settings.DecodeThreads, [&](std::size_t i) {
        try {
            found[i] = FindSkinFile(d, texts[i]);
            if (found[i]->Exists) DecodedImageFile(found[i]->File, settings.Images);
        } catch (...) {
        }
    });
    return found;
}

} // namespace

TStringList ReadNotShowCaptions(const TSessionPaths& paths)
{
    TStringList list;
    LoadLines(paths.NotShowCaptionsFile(), list);
    return list;
}

void ReadSkin(TSkinDocument& document, const fs::path& givenPath, const TReadSettings& settings)
{
    const fs::path path = fs::absolute(givenPath);
    // Nothing of the skin before stays, its skin-wide values neither; only
    // the archive a skin of it is read from.
    std::shared_ptr<const TSkinArchive> archive =
        document.Archive && document.Archive->Holds(path) ? document.Archive : nullptr;
    document = TSkinDocument{};
    TSkinDocument& d = document;
    d.Archive = std::move(archive);
    if (d.Archive)
        for (const TReportItem& note : d.Archive->Notes())
            d.Report.Add(note);

    TStringList commandMap;
    LoadLines(settings.Paths.CommandIdFile(), commandMap);
    d.File = path;

    TStringList lines;
    LoadLines(path, lines);
    for (const AnsiString& line : lines) {
        const AnsiString text = CutComment(Trim(line), ';');
        if (FirstChar(text) == "[" && LastChar(text) == "]") d.SectionNames.push_back(text.substr(1, text.size() - 2));
    }

    // The comment-free copy all key lookups read; it stays after the open.
    for (AnsiString& line : lines)
        line = CutComment(Trim(line), ';');
    SaveLines(lines, settings.Paths.TmpFile());
    const TIniFile ini(lines);

    d.SkinFolder = path.parent_path();
    d.SkinDir = NativeToText(d.SkinFolder);
    // Ends in the system's own separator, as a Windows program's skin
    // folder text does there; compared by whole character, since a double-byte
    // character may end in the byte of a backslash.
    const AnsiString separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    if (d.SkinDir.empty() || LastChar(d.SkinDir) != separator) d.SkinDir += separator;

    const std::vector<std::optional<TFoundFile>> imagesAhead = FindImagesAhead(d, ini, settings);
    TElementReader reader(d, settings, ini, commandMap);
    std::size_t slot = 0;
    for (const AnsiString& section : d.SectionNames) {
        if (!ini.SectionExists(section)) continue;
        // The table holds kTableSlots elements; sections beyond it are not read.
        if (slot >= d.Btns.size()) {
            NoteSectionsNotRead(d.Report, d.SectionNames, &section - d.SectionNames.data(), ini, d.Btns.size());
            break;
        }
        reader.Read(section, d.Btns[slot], slot < imagesAhead.size() ? imagesAhead[slot] : std::nullopt);
        ++slot;
    }
    NoteNothingDrawn(d);
}

void ReadArchiveSkin(TSkinDocument& document, std::shared_ptr<const TSkinArchive> archive, std::size_t index,
                     const TReadSettings& settings)
{
    // Checked before the document is touched, so a bad index leaves the open skin as it was.
    if (!archive || index >= archive->Skins().size()) throw EListError(static_cast<int>(index));
    const fs::path file = archive->Skins()[index].File;
    // The previous archive goes now: the open resets the table that named its files.
    document.Archive = std::move(archive);
    // ReadSkin keeps the archive just stored because it holds this file, and copies its notes into
    // the fresh report.
    ReadSkin(document, file, settings);
}

} // namespace o2t
