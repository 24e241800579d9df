/*
 * Opens skins into the session's model, composes their three states and hands them on to the
 * converter. The open overloads and Reopen all end in Open, which builds a document, bitmaps and
 * pictures in locals and moves them into the members once nothing there can throw any more.
 * ShowRow then fills the panel from the new Document. The check boxes are the only store of the
 * options: each composition or save gathers them afresh through DisplayOptions or ConvertOptions.
 */
#include "session/SkinSession.h"

#include "base/LineFile.h"
#include "base/SideBySide.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "convert/OpenedSkin.h"
#include "convert/UnmappedElements.h"
#include "skin/SkinSource.h"

namespace o2t {

TSkinSession::TSkinSession() : TSkinSession(DefaultSessionPaths()) {}

TSkinSession::TSkinSession(TSessionPaths paths)
{
    settings_.Paths = std::move(paths);
    // Points into composer_, a member of the same object; the session cannot be copied, so the
    // pointer stays good as long as settings_ does.
    settings_.Images = &composer_.Images();
    settings_.DecodeThreads = ThreadsOfOneStep();
    composer_.SetStateThreads(ThreadsOfOneStep());
}

void TSkinSession::LoadNotShowCaptions()
{
    // Cleared first because a throwing read skips the assignment and would otherwise leave the
    // former entries.
    settings_.NotShowCaptions.clear();
    settings_.NotShowCaptions = ReadNotShowCaptions(settings_.Paths);
}

void TSkinSession::OpenSkin(const std::filesystem::path& path)
{
    OpenSkin(TSkinSource(path), 0);
}

void TSkinSession::OpenSkin(const TSkinSource& source, std::size_t index)
{
    Open(source, index, TOpenKind::Fresh);
}

void TSkinSession::Reopen(const TSkinSource& source, std::size_t index)
{
    Open(source, index, TOpenKind::Again);
}

TPreviewImage StartPicture(int state)
{
    constexpr int kSides[] = {210, 220, 200};
    const int side = kSides[state];
    return {0, 0, side, side, state == 0, {}};
}

// A failure before the moves leaves the former skin, pictures and boxes as they were and is
// rethrown; only failedSources_ changes. Again differs from Fresh in carrying over the user's
// boxes and the chosen row.
void TSkinSession::Open(const TSkinSource& source, std::size_t index, TOpenKind kind)
{
    // Everything is made aside; only the moves at the end touch the model.
    const TDisplayOptions display = DisplayOptions();
    TSkinDocument document;
    TUserBoxes kept;
    // Nothing of the pictures before stays but the tab shown.
    TPreviewImage images[] = {StartPicture(0), StartPicture(1), StartPicture(2)};
    const TPreviewImage* shown[] = {&Image1, &Image2, &Image3};
    for (int i = 0; i < 3; ++i)
        images[i].Visible = shown[i]->Visible;
    TStateBitmaps states;
    try {
        OpenReadySkin(document, source, index, settings_, display);
        // Must come before Compose, so that the pictures already show the boxes kept. For a fresh
        // open kept stays empty, which drops the former ones.
        if (kind == TOpenKind::Again) kept = KeepUserBoxes(document, userBoxes_);
        // Without a window size the pictures keep the sides StartPicture gave them: 210, 220 and
        // 200.
        if (const auto size = composer_.WindowSize(document))
            for (TPreviewImage& image : images) {
                image.Width = size->first;
                image.Height = size->second;
                SetBitmapSize(image.Picture, size->first, size->second);
            }
        composer_.Compose(document, display, TCompositionUse::Preview, states);
        const TBitmap* composed[] = {&states.Normal, &states.Pressed, &states.Inactive};
        for (int i = 0; i < 3; ++i)
            CopyRect(images[i].Picture, 0, 0, *composed[i], {0, 0, composed[i]->Width(), composed[i]->Height()});
        // The report shows at once which elements a save would leave without
        // a line; an unreadable table is left for the save to report.
        NoteConversionTableIfReadable(document, settings_.Paths);
    } catch (...) {
        failedSources_ = document.SourceFileFinder();
        throw;
    }

    const int chosen = ItemIndex;
    // Asks the new document, so it has to run before the move below. With row 5 chosen and only 4
    // elements after reopening, keepRow is false and row 0 is selected.
    const bool keepRow = kind == TOpenKind::Again && rowChosen_ && chosen >= 0 && chosen < document.ElementCount();
    Document = std::move(document);
    failedSources_ = nullptr;
    States = std::move(states);
    Image1 = std::move(images[0]);
    Image2 = std::move(images[1]);
    Image3 = std::move(images[2]);
    Title = Document.Title();
    SaveFileName = Document.ProposedSaveName();
    userBoxes_ = kept;
    rowChosen_ = keepRow;
    Panel = TFieldPanel{};
    // Set before ShowRow, which for a kept row compares these boxes with the element's values and
    // runs the action of each that differs.
    CheckBox1 = kElementBoxesAtStart[0];
    CheckBox2 = kElementBoxesAtStart[1];
    CheckBox8 = kElementBoxesAtStart[2];
    ItemIndex = keepRow ? chosen : Document.Empty() ? -1 : 0;
    if (ItemIndex < 0) return;
    try {
        // The focus rectangle is drawn only for a row chosen earlier, not for the default first
        // row. ItemIndex stays set even if this throws.
        ShowRow(ItemIndex, keepRow);
    } catch (const std::exception&) {
        // The skin is open; the panel shows nothing until the row is chosen,
        // which then tells why it cannot be shown.
        Panel = TFieldPanel{};
    }
}

void TSkinSession::Recompose()
{
    composer_.Compose(Document, DisplayOptions(), TCompositionUse::Preview, States);
    const std::pair<TPreviewImage*, const TBitmap*> pictures[] = {
        {&Image1, &States.Normal}, {&Image2, &States.Pressed}, {&Image3, &States.Inactive}};
    // Copying from States wipes a focus rectangle, since that is drawn on the pictures and never
    // on States.
    for (auto [image, state] : pictures)
        CopyRect(image->Picture, 0, 0, *state, {0, 0, state->Width(), state->Height()});
}

void TSkinSession::WriteTargetSkin(const std::filesystem::path& path)
{
    // Emptied first, so a failing save does not leave the previous save's files listed.
    SavedFiles.clear();
    ConvertSkin(Document, composer_, settings_.Paths, path, ConvertOptions(), SavedFiles);
}

TDisplayOptions TSkinSession::DisplayOptions() const
{
    TDisplayOptions options;
    options.ShowBars = CheckBox3;
    options.ShowAnalyzer = CheckBox4;
    options.AllCaptions = CheckBox10;
    options.AlphaFirst = CheckBox7;
    return options;
}

TConvertOptions TSkinSession::ConvertOptions() const
{
    TConvertOptions options;
    options.Display = DisplayOptions();
    options.SaveAsPng = CheckBox6;
    return options;
}

void TSkinSession::SetDisplayOptions(const TDisplayOptions& options)
{
    CheckBox3 = options.ShowBars;
    CheckBox4 = options.ShowAnalyzer;
    CheckBox10 = options.AllCaptions;
    CheckBox7 = options.AlphaFirst;
}

void TSkinSession::SetConvertOptions(const TConvertOptions& options)
{
    SetDisplayOptions(options.Display);
    CheckBox6 = options.SaveAsPng;
}

} // namespace o2t
