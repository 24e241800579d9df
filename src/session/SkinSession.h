#pragma once
// The window's model, with the names of the original form: the check boxes
// (CheckBox1 ... CheckBox10), the element list (ListBox1), the state tabs
// (Tab1) and the three preview images (Image1 ... Image3). Each of its
// operations is one readable mapping onto the skin document, the composer
// and the converter; the command line and the core's tests use those
// directly. An open is whole: the skin is read and composed aside and only
// then takes the place of what was open, so an open that fails leaves the
// model exactly as it was, and one that succeeds keeps nothing of the skin
// before but the window's own choices (the display boxes, the tab). The
// other operations change the model in place, and a failure leaves what was
// done before it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/SessionPaths.h"
#include "convert/Converter.h"
#include "image/TBitmap.h"
#include "preview/Composer.h"
#include "session/FieldPanel.h"
#include "skin/SkinDocument.h"
#include "skin/SkinReader.h"

namespace o2t {

class TSkinSource;

// One of the three preview pictures and its place in the scroll box.
struct TPreviewImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    TBitmap Picture;
};

// One of the three pictures as at start (0 Normal, 1 Pressed, 2 Inactive),
// and so again after an open, but for the tab shown.
TPreviewImage StartPicture(int state);

class TSkinSession {
  public:
    // Side files and "tmp" where the program keeps them.
    TSkinSession();
    explicit TSkinSession(TSessionPaths paths);
    TSkinSession(const TSkinSession&) = delete;
    TSkinSession& operator=(const TSkinSession&) = delete;

    // --- the open skin, and its composed states ---
    TSkinDocument Document;
    TStateBitmaps States;

    // --- what the window shows ---
    std::string Title = Document.Title();   // UTF-8
    std::filesystem::path SaveFileName;     // the name File > Save proposes
    int ItemIndex = -1;                     // ListBox1's selected row
    TPreviewImage Image1 = StartPicture(0); // "Normal"
    TPreviewImage Image2 = StartPicture(1); // "Pressed"
    TPreviewImage Image3 = StartPicture(2); // "Inactive"

    // --- the field panel and its check boxes ---
    // The element boxes' values at start, and after an open of an empty skin.
    static constexpr bool kElementBoxesAtStart[3] = {true, false, false};
    TFieldPanel Panel;
    bool CheckBox1 = kElementBoxesAtStart[0]; // show the selected element's image
    bool CheckBox2 = kElementBoxesAtStart[1]; // show the selected element's caption
    bool CheckBox8 = kElementBoxesAtStart[2]; // the selected element is a push button

    // --- display and save options, with their start values ---
    bool CheckBox3 = false;  // TDisplayOptions::ShowBars
    bool CheckBox4 = false;  // TDisplayOptions::ShowAnalyzer
    bool CheckBox6 = true;   // TConvertOptions::SaveAsPng
    bool CheckBox7 = true;   // TDisplayOptions::AlphaFirst
    bool CheckBox10 = false; // TDisplayOptions::AllCaptions

    // Files the last save wrote, in order.
    std::vector<std::filesystem::path> SavedFiles;

    // --- operations ---
    // Reads "NotShowCaptions.dat"; throws EFOpenError, keeping the list empty.
    void LoadNotShowCaptions();
    // The first skin of what a path holds: OpenSkin(TSkinSource(path), 0).
    void OpenSkin(const std::filesystem::path& path);
    // One skin of what a path holds (a file, an archive, a folder), from
    // nothing: its document, report, pictures, title and save name, the first
    // row selected and shown in the field panel (no focus rectangle; a panel
    // that cannot be filled, say for a colour that is no number, stays empty,
    // Panel.Row -1, until the row is chosen and tells why), the element
    // boxes set to its flags, the display boxes applied (the analyzers too).
    // Throws, the model as it was.
    void OpenSkin(const TSkinSource& source, std::size_t index);
    // Opens the skin again (a reload), as OpenSkin does, but keeps what the
    // user set on the skin as it was: the element boxes set by hand, for
    // the sections (the first of a name) that still name the same image,
    // and a row the user chose, selected again with its focus rectangle.
    // Throws, the model as it was.
    void Reopen(const TSkinSource& source, std::size_t index);
    // Whether the user chose the selected row (ListBox1Click) since the
    // last OpenSkin (a Reopen keeps it).
    bool RowChosen() const { return rowChosen_; }
    // The files the last open that failed had read so far (its skin file, the
    // images its elements named, or its archive), looked up anew at each
    // call, so that a watcher sees the one to mend; empty after an open that
    // succeeded. The only thing a failed open changes.
    const std::function<std::vector<std::filesystem::path>()>& FailedOpenSources() const { return failedSources_; }
    // A skin is open and has nothing in it (no element at all).
    bool OpenSkinIsEmpty() const { return !Document.File.empty() && Document.Empty(); }
    // Writes the target skin; the preview stays as it is.
    void WriteTargetSkin(const std::filesystem::path& path);

    // --- the window's commands; each changes the box, acts, and recomposes
    // the preview as a click would ---
    void CheckBox1Click(bool ticked);
    void CheckBox2Click(bool ticked);
    void CheckBox8Click(bool ticked);
    void CheckBox4Click(bool ticked); // also shows or hides every analyzer
    // The clicks on the three element boxes are remembered for Reopen.
    // Sets what an element's three boxes set, as clicks on them with its row
    // selected would, but neither the boxes nor the pictures, nor what
    // Reopen keeps: a recomposition follows.
    void SetElementBoxes(int row, bool showImage, bool showCaption, bool pushButton);
    // The other options need only the box and a recomposition (the composer
    // makes the window mask anew for the other alpha choice).
    void CheckBox3Click(bool ticked)
    {
        CheckBox3 = ticked;
        Recompose();
    }
    void CheckBox7Click(bool ticked)
    {
        CheckBox7 = ticked;
        Recompose();
    }
    void CheckBox10Click(bool ticked)
    {
        CheckBox10 = ticked;
        Recompose();
    }
    // Only the next save reads it.
    void CheckBox6Click(bool ticked) { CheckBox6 = ticked; }
    // Selecting a row: fills the panel, sets the element's boxes (running
    // their actions when they change), and marks the element with a focus
    // rectangle on the three pictures. The row counts as chosen (Reopen).
    void ListBox1Click(int row);
    // Choosing a state tab (0 Normal, 1 Pressed, 2 Inactive) shows that
    // state's picture only; nothing is recomposed, and any other index
    // changes nothing.
    void Tab1Change(int tabIndex);
    // Composes the states anew and shows them in the three pictures.
    void Recompose();

    // The boxes as the options they stand for.
    TDisplayOptions DisplayOptions() const;
    TConvertOptions ConvertOptions() const;
    // The boxes ticked as the options say, for callers that speak in options
    // (the fuzz targets, the benchmarks); nothing is recomposed and no
    // element changes. Options no box stands for are not kept.
    void SetDisplayOptions(const TDisplayOptions& options);
    void SetConvertOptions(const TConvertOptions& options);

    const TSessionPaths& Paths() const { return settings_.Paths; }
    // The list read at start (its first line is not an entry).
    const TStringList& NotShowCaptions() const { return settings_.NotShowCaptions; }
    TComposer& Composer() { return composer_; }

  private:
    enum class TOpenKind { Fresh, Again };
    // What the user set on an element with its boxes, and the image it named.
    struct TElementBoxes {
        AnsiString Image;
        bool ShowImage = false;
        bool ShowCaption = false;
        bool PushButton = false;
    };
    using TUserBoxes = std::map<AnsiString, TElementBoxes>; // by section name

    void Open(const TSkinSource& source, std::size_t index, TOpenKind kind);
    // The boxes' actions on the selected element, without remembering them.
    void ShowImageBox(bool ticked);
    void ShowCaptionBox(bool ticked);
    void PushButtonBox(bool ticked);
    void NoteElementBoxes();
    // Sets the boxes remembered on the document's elements that still name
    // the same image; returns those.
    static TUserBoxes KeepUserBoxes(TSkinDocument& document, const TUserBoxes& boxes);
    // Fills the panel and the element boxes for a row; with mark, as a
    // selection does (the boxes' actions run, the focus rectangle drawn).
    void ShowRow(int row, bool mark);

    TReadSettings settings_;
    TComposer composer_;
    TUserBoxes userBoxes_;
    bool rowChosen_ = false;
    std::function<std::vector<std::filesystem::path>()> failedSources_;
};

} // namespace o2t
