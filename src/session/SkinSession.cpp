#include "session/SkinSession.h"

#include "base/LineFile.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "convert/UnmappedElements.h"
#include "skin/SkinSource.h"

namespace o2t {

TSkinSession::TSkinSession() : TSkinSession(DefaultSessionPaths()) {}

TSkinSession::TSkinSession(TSessionPaths paths)
{
    settings_.Paths = std::move(paths);
    settings_.Images = &composer_.Images();
}

void TSkinSession::LoadNotShowCaptions()
{
    settings_.NotShowCaptions.clear();
    settings_.NotShowCaptions = ReadNotShowCaptions(settings_.Paths);
}

void TSkinSession::OpenSkin(const std::filesystem::path& path)
{
    try {
        ReadSkin(Document, path, settings_);
    } catch (...) {
        // The title and save name follow the skin as far as it was read.
        Title = Document.Title();
        SaveFileName = Document.ProposedSaveName();
        throw;
    }
    Opened();
}

void TSkinSession::OpenSkin(const TSkinSource& source, std::size_t index)
{
    // Read aside from nothing: a skin that fails leaves the open one as it
    // was, and none of the open one's values reaches the next.
    TSkinDocument next;
    source.Read(next, index, settings_);
    // Composed aside as well: a skin whose pictures fail is no skin either.
    TStateBitmaps states;
    composer_.Compose(next, DisplayOptions(), TCompositionUse::Preview, states);
    const auto size = composer_.WindowSize(next);
    Document = std::move(next);
    States = std::move(states);
    Opened(size, true);
}

void TSkinSession::Opened()
{
    Opened(composer_.WindowSize(Document), false);
}

void TSkinSession::Opened(std::optional<std::pair<int, int>> size, bool composed)
{
    Title = Document.Title();
    SaveFileName = Document.ProposedSaveName();
    // A skin that draws nothing shows what its states are, not the pictures before.
    if (!size && composed) size = std::pair{States.Normal.Width(), States.Normal.Height()};
    if (size) {
        for (TPreviewImage* image : {&Image1, &Image2, &Image3}) {
            image->Left = 0;
            image->Top = 0;
            image->Width = size->first;
            image->Height = size->second;
            SetBitmapSize(image->Picture, size->first, size->second);
        }
    }
    ItemIndex = Document.Rows.empty() ? -1 : 0;
    if (composed)
        ShowStates();
    else
        Recompose();
    // The report shows at once which elements a save would leave without a
    // line; an unreadable table is left for the save to report.
    NoteConversionTableIfReadable(Document, settings_.Paths);
}

void TSkinSession::Recompose()
{
    composer_.Compose(Document, DisplayOptions(), TCompositionUse::Preview, States);
    ShowStates();
}

void TSkinSession::ShowStates()
{
    const std::pair<TPreviewImage*, const TBitmap*> pictures[] = {
        {&Image1, &States.Normal}, {&Image2, &States.Pressed}, {&Image3, &States.Inactive}};
    for (auto [image, state] : pictures)
        CopyRect(image->Picture, 0, 0, *state, {0, 0, state->Width(), state->Height()});
}

void TSkinSession::WriteTargetSkin(const std::filesystem::path& path)
{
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
