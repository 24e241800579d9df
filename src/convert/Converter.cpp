#include "convert/Converter.h"

#include <future>
#include <optional>
#include <vector>

#include "convert/ElementExport.h"
#include "convert/OutputNames.h"
#include "convert/NextFaceReferences.h"
#include "convert/TargetSkinLines.h"
#include "convert/UnmappedElements.h"
#include "image/BitmapOps.h"
#include "base/FileIO.h"
#include "base/LargeBlocks.h"
#include "image/GraphicUnit.h"
#include "base/Errors.h"
#include "base/LineFile.h"
#include "base/StagedFiles.h"
#include "base/PathText.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// The span borrows the string's bytes, so the string must outlive it. A temporary passed within
// one call expression lasts until that call has returned.
std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The three main images are encoded (side by side, unless the session asks
// for one after the other), then staged in their fixed order. Each state is
// encoded in its own memory and left empty.
void StageMainImages(const TOutputNames& names, TStateBitmaps& states, TImageFormat format, TMainImageEncoding encoding,
                     TStagedFiles& files, std::vector<fs::path>& written)
{
    TBitmap &normal = states.Normal, &pressed = states.Pressed, &inactive = states.Inactive;
    auto encode = [format](TBitmap* bitmap) { return EncodeImageFileInPlace(std::move(*bitmap), format); };
    // Deferred, a worker's encoding runs in its wait below, on this thread;
    // a build without threads always defers.
#ifdef O2T_NO_THREADS
    static_cast<void>(encoding);
    const std::launch policy = std::launch::deferred;
#else
    const std::launch policy = encoding == TMainImageEncoding::SideBySide ? std::launch::async : std::launch::deferred;
#endif
    std::future<TByteBlock> pressedBytes = std::async(policy, encode, &pressed);
    std::future<TByteBlock> inactiveBytes = std::async(policy, encode, &inactive);
    std::optional<TByteBlock> normalBytes;
    std::exception_ptr normalError;
    try {
        normalBytes = encode(&normal);
    } catch (...) {
        normalError = std::current_exception();
    }
    // Both workers are waited for before anything leaves this function.
    pressedBytes.wait();
    inactiveBytes.wait();
    auto write = [&](const char* name, const TByteBlock& bytes) {
        const fs::path file = names.ImageFile(name);
        files.Stage(file, bytes);
        written.push_back(file);
    };
    if (normalError) std::rethrow_exception(normalError);
    write(kMainImageNames[0], *normalBytes);
    write(kMainImageNames[1], pressedBytes.get());
    write(kMainImageNames[2], inactiveBytes.get());
}

class TConversion {
  public:
    TConversion(TSkinDocument& document, TComposer& composer, const TSessionPaths& paths, const fs::path& chosenPath,
                const TConvertOptions& options, std::vector<fs::path>& written)
        : s_(document), composer_(composer), paths_(paths), options_(options), savedFiles_(written),
          format_(options.ImageFormat()), names_(DeriveOutputNames(chosenPath, format_))
    {
    }

    void Run()
    {
        // A save cut off before, to this same place, is finished or undone
        // first: its files are the skin this save replaces.
        RecoverCommit(names_.CommitRecord);
        composer_.Compose(s_, options_.Display, TCompositionUse::Save, states_);
        if (options_.ReleasePictures) {
            composer_.Images().Clear();
            GiveBackFreeMemory();
        }
        if (options_.CreateOutputFolder) CreateFolders(names_.OutputFolder);

        TStringList table;
        LoadLines(paths_.ConvertTableFile(), table);
        NoteUnmappedElements(s_, table);
        // Worked out before anything is written, with the other save notes.
        const std::vector<AnsiString> nextFaceReferences =
            NextFaceReferences(s_, names_.OutputFolder, options_.NextFaceOutput);
        // A folder this save makes is taken away again if the save fails.
        std::error_code ec, ignored;
        const bool madeImageFolder = fs::create_directory(names_.ImageFolder, ec);
        // Said here: each image's error would only say it was not found.
        if (ec) throw EFolderCreateError(names_.ImageFolder, ec.default_error_condition().value());
        try {
            WriteFiles(table, nextFaceReferences);
        } catch (...) {
            files_.Discard();
            if (madeImageFolder) fs::remove(names_.ImageFolder, ignored);
            throw;
        }
    }

  private:
    // Every file is staged beside its target first, and only a save whose
    // every file is complete puts them in place, images first and the
    // target file last: a failure on the way leaves the previous skin as it
    // was.
    void WriteFiles(const TStringList& table, const std::vector<AnsiString>& nextFaceReferences)
    {
        const int count = s_.ElementCount();
        RemoveLeftoverTemporaries(names_.ImageFolder);

        bool hasAnalyzer = false;
        int playlist = -1;
        for (int i = 0; i < count; ++i) {
            if (s_.Btns[i].Name == kAnalyzerElement) hasAnalyzer = true;
            if (LowerCase(s_.Btns[i].Category) == kPlaylistCategory) playlist = i;
        }
        if (playlist >= 0) CutPlaylist(s_.Btns[playlist]);

        lines_.AddHeader(names_.BaseName, s_.FaceName);
        StageMainImages(names_, states_, format_, options_.Encoding, files_, written_);
        lines_.Add("MainBitmap " + names_.ImageReference(kMainImageNames[0]));
        lines_.Add("MainBitmapPressed " + names_.ImageReference(kMainImageNames[1]));
        lines_.Add("MainBitmapInactive " + names_.ImageReference(kMainImageNames[2]));
        if (!hasAnalyzer) lines_.Add("SpectrumField 0 0 1 1 None");

        int changeSkinNumber = 0;
        for (int i = 0; i < count; ++i) {
            TBtn& e = s_.Btns[i];
            if (e.Name == kWindowElement)
                for (const AnsiString& reference : nextFaceReferences)
                    lines_.Add("SetTargetSSF " + reference);
            if (IsNextFaceElement(e.Name)) {
                if (e.TipHint.empty()) e.TipHint = s_.Rows[i];
                lines_.AddChangeSkinButton(e, e.TipHint, changeSkinNumber++);
            }
            TStringList fields;
            for (const AnsiString& row : table) {
                if (SplitDelimited(row, ',', fields) == 0 || LowerCase(fields[0]) != e.Name) continue;
                AddRowBlock(e, fields);
            }
        }

        files_.Stage(names_.OutputPath, BytesOf(JoinLines(lines_.Trimmed())));
        written_.push_back(names_.OutputPath);
        files_.Commit(names_.CommitRecord);
        savedFiles_.insert(savedFiles_.end(), written_.begin(), written_.end());
    }

    // Copies the playlist's rectangle out of the normal state, then paints that rectangle fuchsia
    // in the state bitmaps. An element at 10,20 sized 100 by 50 gives a 100 by 50 cut and a patch
    // of that size at 10,20. The copy has to come first, or the cut would be plain fuchsia.
    void CutPlaylist(const TBtn& e)
    {
        playlistCut_.SetPixelFormat(TPixelFormat::pf24bit);
        SetBitmapSize(playlistCut_, e.Width, e.Height);
        CopyRect(playlistCut_, 0, 0, states_.Normal, RectOfSize(e.PosX, e.PosY, e.Width, e.Height));
        TBitmap patch;
        patch.SetPixelFormat(TPixelFormat::pf24bit);
        SetBitmapSize(patch, e.Width, e.Height);
        FillRect(patch, {0, 0, patch.Width(), patch.Height()}, clFuchsia);
        for (TBitmap* state : states_.All())
            CopyRect(*state, e.PosX, e.PosY, patch, {0, 0, patch.Width(), patch.Height()});
    }

    void StageImage(const char* name, const TBitmap& bitmap)
    {
        const fs::path file = names_.ImageFile(name);
        files_.Stage(file, EncodeImageFile(bitmap, format_));
        written_.push_back(file);
    }

    // Checked access to a table row: a row too short for the wanted field throws EListError with
    // the index and so ends the save. The row "seek" alone has field 0 but fails for index 1.
    static const AnsiString& Field(const TStringList& fields, std::size_t index)
    {
        if (index >= fields.size()) throw EListError(static_cast<int>(index));
        return fields[index];
    }

    void AddRowBlock(TBtn& e, const TStringList& fields)
    {
        const bool isPlaylist = LowerCase(e.Category) == kPlaylistCategory;
        // The analyzer's image never shows in a save: its field line comes below.
        if (!isPlaylist && e.ShowImage && e.Name != kAnalyzerElement) lines_.AddField(Field(fields, 1), e);
        if (e.Name == kAnalyzerElement) {
            lines_.AddField(Field(fields, 1), e);
            if (s_.SkinFileExists(e.ImagePath)) {
                TBitmap work;
                LoadImageFile(s_.NativePath(e.ImagePath), work, &composer_.Images());
                lines_.Add("SpectrumPatternType 1");
                lines_.Add("SpectrumPattern " + names_.ImageReference("analyzer"));
                StageImage("analyzer", work);
            }
        }
        AddBar(e, kSeekBarElement, "seek", "Seek", "SeekType BAR", "SeekBarDirection");
        AddBar(e, kVolumeBarElement, "volumebar", "Volume", "VolumeControlType BAR", "VolumeControlDirection");
        AddBar(e, kPanBarElement, "panbar", "Pan", "PanType BAR", "PanBarDirection");
        if (HasOption(e.Options, "CAPTION") && !Field(fields, 2).empty()) lines_.AddFont(fields[2], e);
        if (isPlaylist) {
            StageImage("pl", playlistCut_);
            lines_.AddPlaylist(e, s_.PlaylistFont, names_.ImageReference("pl"));
        }
    }

    void AddBar(const TBtn& e, std::string_view elementName, const std::string& base, const std::string& word,
                const char* typeLine, const char* directionWord)
    {
        if (e.Name != elementName || !s_.SkinFileExists(e.ImagePath)) return;
        const fs::path file = s_.NativePath(e.ImagePath);
        StageImage(base.c_str(), ElementImage(file, e, 0, format_, &composer_.Images()));
        lines_.Add(word + "Bitmap " + names_.ImageReference(base.c_str()));
        if (e.PushButton) {
            const std::string pressed = base + "-pressed";
            StageImage(pressed.c_str(), ElementImage(file, e, 1, format_, &composer_.Images()));
            lines_.Add(word + "BitmapPressed " + names_.ImageReference(pressed.c_str()));
        } else {
            lines_.Add(word + "BitmapPressed " + names_.ImageReference(base.c_str()));
        }
        lines_.Add(typeLine);
        lines_.Add(std::string(directionWord) + (HasOption(e.Options, "VERTICAL") ? " VERTICAL" : " HORIZONTAL"));
    }

    TSkinDocument& s_;
    TComposer& composer_;
    const TSessionPaths& paths_;
    const TConvertOptions& options_;
    std::vector<fs::path>& savedFiles_; // the caller's, given the files once they are in place
    std::vector<fs::path> written_;     // the files staged so far, in order
    TStagedFiles files_;                // the save's files, put in place together
    // Must stay declared before names_, whose initializer reads it: members are initialized in the
    // order of declaration.
    TImageFormat format_;
    TOutputNames names_;
    // Filled by Compose, changed by CutPlaylist, then encoded.
    TStateBitmaps states_;
    TTargetSkinLines lines_;
    // Filled only when the skin has a playlist element.
    TBitmap playlistCut_;
};

} // namespace

// The notes are cleared before the run, so after a failed save the document holds that attempt's
// save notes and none of an earlier one's.
void ConvertSkin(TSkinDocument& document, TComposer& composer, const TSessionPaths& paths, const fs::path& chosenPath,
                 const TConvertOptions& options, std::vector<fs::path>& written)
{
    document.Report.ClearStage(TReportStage::Save);
    TConversion(document, composer, paths, chosenPath, options, written).Run();
}

} // namespace o2t
