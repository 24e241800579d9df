#pragma once
// The window's model, with the names of the original form: the check boxes
// (CheckBox1 ... CheckBox10), the element list (ListBox1), the state tabs
// (Tab1) and the three preview images (Image1 ... Image3). Each of its
// operations is one readable mapping onto the skin document, the composer
// and the converter; the command line and the core's tests use those
// directly. Operations change the model in place, and a failure leaves what
// was done before it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
    std::string Title = Document.Title();            // UTF-8
    std::filesystem::path SaveFileName;              // the name File > Save proposes
    int ItemIndex = -1;                              // ListBox1's selected row
    TPreviewImage Image1{0, 0, 210, 210, true, {}};  // "Normal"
    TPreviewImage Image2{0, 0, 220, 220, false, {}}; // "Pressed"
    TPreviewImage Image3{0, 0, 200, 200, false, {}}; // "Inactive"

    // --- the field panel and its check boxes ---
    TFieldPanel Panel;
    bool CheckBox1 = true;  // show the selected element's image
    bool CheckBox2 = false; // show the selected element's caption
    bool CheckBox8 = false; // the selected element is a push button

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
    // A skin file, or an archive (".zip", ".lzh"): then its first skin.
    void OpenSkin(const std::filesystem::path& path);
    // One skin of what a path holds (a file, an archive, a folder).
    void OpenSkin(const TSkinSource& source, std::size_t index);
    // Writes the target skin; the preview stays as it is.
    void WriteTargetSkin(const std::filesystem::path& path);

    // --- the window's commands; each changes the box, acts, and recomposes
    // the preview as a click would ---
    void CheckBox1Click(bool ticked);
    void CheckBox2Click(bool ticked);
    void CheckBox8Click(bool ticked);
    void CheckBox4Click(bool ticked); // also shows or hides every analyzer
    // Sets what an element's three boxes set, as clicks on them with its row
    // selected would, but neither the boxes nor the pictures: a
    // recomposition follows.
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
    // rectangle on the three pictures.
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
    // After an open: the title, the save name, the pictures' size, the first
    // row, and the first composition.
    void Opened();
    // The same for a skin composed already (States hold it), of the window
    // size given.
    void Opened(std::optional<std::pair<int, int>> size, bool composed);
    // The composed states in the three pictures.
    void ShowStates();

    TReadSettings settings_;
    TComposer composer_;
};

} // namespace o2t
