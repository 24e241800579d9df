#pragma once
// The state of one converter session: the open skin's element table and
// skin-wide values, the composed state bitmaps, the display and save options,
// and what the window shows. The GUI is a view over it; the command line and
// the tests drive it directly. Operations change it in place, and a failure
// leaves what was done before it.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "image/ImageCache.h"
#include "image/TBitmap.h"
#include "skin/AnsiText.h"
#include "skin/ConversionReport.h"
#include "skin/InspectorPanel.h"
#include "skin/TBtn.h"

// One of the three preview pictures and its place in the scroll box.
struct TPreviewImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    TBitmap Picture;
};

// A bitmap that changes only by being replaced whole, and counts the
// replacements: what was worked out from one version is known to still hold
// while the version is the same, without comparing a pixel.
class TVersionedBitmap {
public:
    TVersionedBitmap& operator=(TBitmap bitmap)
    {
        bitmap_ = std::move(bitmap);
        ++version_;
        return *this;
    }
    operator const TBitmap&() const { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    TPixelFormat PixelFormat() const { return bitmap_.PixelFormat(); }
    TColor Pixel(int x, int y) const { return bitmap_.Pixel(x, y); }
    std::uint64_t Version() const { return version_; }

private:
    TBitmap bitmap_;
    std::uint64_t version_ = 0;
};

class TFontSystem;
class TSkinArchive;
enum class TNameMatch;

// How a save encodes its three main images: side by side (a single save has
// the machine's cores to itself) or one after the other (a batch that already
// converts a skin on every core it may use).
enum class TMainImageEncoding { SideBySide, OneByOne };

struct TSessionPaths {
    std::filesystem::path DataDir; // "CommandID.dat", "Convert.dat", "NotShowCaptions.dat"
    std::filesystem::path WorkDir; // where "tmp" is written
};

class TSkinSession {
public:
    static constexpr const char* kProgramTitle = "Ombrix To Tavrin Converter 0.31";
    static constexpr int kTableSlots = 101;
    static constexpr int kScreenPixelsPerInch = 96;

    // Side files and "tmp" in the executable's folder.
    TSkinSession();
    explicit TSkinSession(TSessionPaths paths);
    ~TSkinSession();
    TSkinSession(const TSkinSession&) = delete;
    TSkinSession& operator=(const TSkinSession&) = delete;

    // --- the element table and skin-wide values ---
    std::vector<TBtn> Btns;          // kTableSlots records
    TStringList Rows;                // the element list: section names as written
    TStringList SectionNames;
    TStringList NotShowCaptions;     // first line is not an entry
    AnsiString SkinDir;              // folder of the skin file as text, with its separator
    AnsiString FaceName;
    std::array<AnsiString, 5> NextFaces;
    TListFont PlaylistFont;

    TBitmap NormalBitmap;
    TBitmap PressedBitmap;
    TBitmap InactiveBitmap;
    // Replaced whole, never changed in place: a composition tells by its
    // version that the mask is the one its runs were worked out for.
    TVersionedBitmap WindowMask;

    // --- what the window shows ---
    std::string Title = kProgramTitle;          // UTF-8
    std::filesystem::path SaveFileName;         // the name File > Save proposes
    int ItemIndex = -1;                         // selected row
    TPreviewImage Image1{0, 0, 210, 210, true, {}};  // "Normal"
    TPreviewImage Image2{0, 0, 220, 220, false, {}}; // "Pressed"
    TPreviewImage Image3{0, 0, 200, 200, false, {}}; // "Inactive"

    // --- the field panel and its check boxes ---
    TInspectorPanel Panel;
    bool CheckBox1 = true;  // show the selected element's image
    bool CheckBox2 = false; // show the selected element's caption
    bool CheckBox8 = false; // the selected element is a push button

    // --- display and save options, with their start values ---
    bool CheckBox3 = false;  // show the bar images
    bool CheckBox4 = false;  // show the analyzer image
    bool CheckBox6 = true;   // save images as PNG (BMP when clear)
    bool CheckBox7 = true;   // the window image's alpha channel first
    bool CheckBox10 = false; // show every caption

    // --- what a save wrote, and where next faces are converted to ---
    std::vector<std::filesystem::path> SavedFiles; // files the last save wrote, in order
    // Where the converted file of a next face (given its source skin file)
    // will lie; empty: beside its source, with the extension ".ssf", as a
    // save under the proposed name puts it. A batch conversion into another
    // folder maps it there, so the references point at files it writes.
    std::function<std::filesystem::path(const std::filesystem::path&)> NextFaceOutput;
    TMainImageEncoding MainImageEncoding = TMainImageEncoding::SideBySide;

    // --- what the open and the last save noticed (cleared at each open; a
    // save replaces its own notes) ---
    TConversionReport Report;
    // The archive the open skin was extracted from, kept while the skin is
    // open since its images are read again at every recomposition and save;
    // empty for a skin opened from a folder.
    std::shared_ptr<const TSkinArchive> Archive;

    // --- operations ---
    // Reads "NotShowCaptions.dat"; throws EFOpenError, keeping the list empty.
    void LoadNotShowCaptions();
    // A skin file, or an archive (".zip", ".lzh"): then its first skin.
    void OpenSkin(const std::filesystem::path& path);
    // One of the skins of an extracted archive; its title and save name refer
    // to the archive. Throws EListError for an index beyond its skins.
    void OpenArchiveSkin(std::shared_ptr<const TSkinArchive> archive, std::size_t index);
    void ComposePreview(bool hideBars);
    void MakeWindowMask(const AnsiString& imagePath, bool transparent, TColor keyColor);
    void WriteTargetSkin(const std::filesystem::path& path);

    // --- what the window's commands do; each changes the box, acts, and
    // recomposes the preview as a click would ---
    void CheckBox1Click(bool ticked);
    void CheckBox2Click(bool ticked);
    void CheckBox8Click(bool ticked);
    void CheckBox3Click(bool ticked);
    void CheckBox4Click(bool ticked);
    void CheckBox7Click(bool ticked);
    void CheckBox10Click(bool ticked);
    void CheckBox6Click(bool ticked) { CheckBox6 = ticked; }
    // Selecting a row: fills the panel, sets the element's boxes (running
    // their actions when they change), and marks the element with a focus
    // rectangle on the three pictures.
    void ListBox1Click(int row);
    // Choosing a state tab (0 Normal, 1 Pressed, 2 Inactive) shows that
    // state's picture only; nothing is recomposed, and any other index
    // changes nothing.
    void Tab1Change(int tabIndex);
    // The recomposition every display option ends with.
    void Recompose() { ComposePreview(!CheckBox3); }

    // Number of elements in use: the rows of the element list.
    int ElementCount() const { return static_cast<int>(Rows.size()); }
    // Clears every record to its reset state.
    void ResetBtns();

    // The native file a skin text names (SkinDir followed by a value),
    // resolved as Windows would.
    std::filesystem::path NativePath(const AnsiString& text) const;
    // The same, saying how the name was found.
    std::filesystem::path NativePath(const AnsiString& text, TNameMatch& match) const;
    // True when the text names an existing file (a folder does not count).
    bool SkinFileExists(const AnsiString& text) const;
    // The name File > Save proposes for a skin file (no extension): the file
    // without its extension, or, for a skin of the open archive, a name
    // beside the archive.
    std::filesystem::path ProposedSaveName(const std::filesystem::path& skinFile) const;

    const TSessionPaths& Paths() const { return paths_; }
    std::filesystem::path SideFile(const char* name) const { return paths_.DataDir / name; }
    std::filesystem::path TmpFile() const { return paths_.WorkDir / "tmp"; }
    TImageCache& Images() { return images_; }
    TFontSystem& Fonts();

private:
    // A span of one row that the window mask paints: in one colour, or (a
    // soft edge, whose colour changes every pixel or two) from pixels made
    // ready in both layouts, so that it is one copy rather than many runs.
    struct TMaskSpan {
        int Y, X0, X1;
        std::int32_t Pixels; // its first pixel among the ready ones; -1: all in Colour
        TColor Colour;
    };
    // What the window mask paints, the spans in row order.
    struct TMaskPaint {
        std::vector<TMaskSpan> Spans;
        std::vector<std::uint8_t> Bgr, Bgrx; // the ready pixels, 24 and 32 bits
    };

    // The window image's transparency painted over the state bitmaps.
    void ApplyWindowMask(const TMaskPaint& paint, int width, int height);
    // What ApplyWindowMask paints, worked out again only when the mask or
    // the size has changed.
    const TMaskPaint& WindowMaskPaint(int width, int height);
    // The file an element's image text names, as NativePath finds it, and
    // its stamp when it is a regular file: one look at the file. The file is
    // the kept exact name's (see exactNames_), or else the name resolved anew
    // assigned into own, so that its memory serves again.
    const std::filesystem::path& LookAtImageFile(const AnsiString& text, std::filesystem::path& own,
                                                 std::optional<TFileStamp>& stamp);
    // The decoded picture of a file just looked at, by its kind, from the
    // cache with the stamp taken; none for a file of no image kind. Without
    // a stamp (no regular file) as DecodedImageFile with the cache, which
    // fails for a missing file.
    std::shared_ptr<const TDecodedImage> LookedAtImage(const std::filesystem::path& file,
                                                       const std::optional<TFileStamp>& stamp);
    // The window picture the text names, looked at once.
    std::shared_ptr<const TDecodedImage> WindowImage(const AnsiString& text);

    TSessionPaths paths_;
    std::filesystem::path skinFolder_; // native folder of the open skin
    TImageCache images_;
    std::unique_ptr<TFontSystem> fonts_;
    // Image names found exactly as written: they resolve the same while the
    // file is there (see LookAtImageFile).
    struct TExactName {
        AnsiString SkinDir;
        std::filesystem::path Folder, File;
    };
    std::unordered_map<AnsiString, TExactName> exactNames_;
    // Each element's file as the composition looked at it, kept so that
    // the paths' memory serves the next composition.
    struct TLookedAt {
        const std::filesystem::path* File = nullptr; // Own, or a kept exact name's
        std::filesystem::path Own;
        std::optional<TFileStamp> Stamp;
    };
    std::vector<TLookedAt> lookedAt_;
    // The states whose elements left them in 32 bits at the last composition:
    // the next one widens their window picture ahead.
    std::array<bool, 3> widenedLast_{};
    // The mask version and size maskPaint_ was worked out for.
    std::optional<std::uint64_t> maskPaintVersion_;
    int maskPaintWidth_ = -1, maskPaintHeight_ = -1;
    TMaskPaint maskPaint_;
};
