// Selecting a row of the element list: the field panel, the element's check
// boxes and the focus rectangle on the three pictures.

#include <string>

#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "base/Errors.h"
#include "session/SkinSession.h"
#include "base/TextHelpers.h"
#include "skin/ValueHelpers.h"
#include "base/NativeText.h"

namespace o2t {

namespace {

// The path relative to the skin folder; for an image in that folder its name.
AnsiString RelativeToSkin(const AnsiString& skinDir, const AnsiString& path)
{
    return !skinDir.empty() && path.starts_with(skinDir) ? path.substr(skinDir.size()) : path;
}

} // namespace

void TSkinSession::ListBox1Click(int row)
{
    if (row < 0 || row >= Document.ElementCount()) return;
    rowChosen_ = true;
    ShowRow(row, true);
}

void TSkinSession::ShowRow(int row, bool mark)
{
    ItemIndex = row;
    if (mark) {
        const std::pair<TPreviewImage*, const TBitmap*> pictures[] = {
            {&Image1, &States.Normal}, {&Image2, &States.Pressed}, {&Image3, &States.Inactive}};
        for (auto [image, state] : pictures)
            CopyRect(image->Picture, 0, 0, *state, {0, 0, state->Width(), state->Height()});
    }

    const TBtn& e = Document.Btns[row];
    const int w = e.Width == 0 ? e.ImageWidth : e.Width;
    const int h = e.Height == 0 ? e.StateHeight : e.Height;
    TFieldPanel& p = Panel;
    p.Row = row;
    p.ImageText = RelativeToSkin(Document.SkinDir, e.ImagePath);
    p.ToolTipText = e.TipHint;
    p.CaptionLabel = "Caption=" + e.Caption;
    p.XLabel = "X=" + std::to_string(e.PosX);
    p.YLabel = "Y=" + std::to_string(e.PosY);
    p.WidthLabel = "Width=" + std::to_string(w);
    p.HeightLabel = "Height=" + std::to_string(h);
    p.FontFaceLabel = "FontFace=" + e.FontFace;
    p.FontSizeLabel = "FontSize=" + std::to_string(e.FontSize);
    p.FontColorLabel = "FontColor=" + e.FontColor;
    p.ShadowLabel = "FontShadow=" + e.FontShadow;
    p.FontCharSetLabel = "FontCharSet=" + e.FontCharSet;
    p.OptionsText = "Options=" + e.Options;

    if (mark) {
        // A box set to another state runs its action, which writes the same
        // value back and recomposes (removing any focus rectangle drawn before).
        if (CheckBox1 != e.ShowImage) ShowImageBox(e.ShowImage);
        if (CheckBox2 != e.ShowCaption) ShowCaptionBox(e.ShowCaption);
        if (CheckBox8 != e.PushButton) PushButtonBox(e.PushButton);
    } else {
        // Just composed from these values: the boxes need only show them.
        CheckBox1 = e.ShowImage;
        CheckBox2 = e.ShowCaption;
        CheckBox8 = e.PushButton;
    }

    const TBtn& element = Document.Btns[row];
    if (mark) {
        const TRect focus = RectOfSize(element.PosX, element.PosY, w, h);
        for (TPreviewImage* image : {&Image1, &Image2, &Image3})
            DrawFocusRect(image->Picture, focus);
    }

    const bool hasImage = Document.SkinFileExists(element.ImagePath);
    if (hasImage) {
        const std::filesystem::path file = Document.NativePath(element.ImagePath);
        if (ImageKindOf(file) == TImageKind::None)
            throw EInvalidGraphic("画像ファイルの拡張子 (" + PathToUtf8(file.extension()) + ") は表示できません");
        LoadImageFile(file, p.SmallImage, &composer_.Images());
        p.SmallImageFile = file;
    }
    p.SmallImageVisible = p.ShowImageBoxVisible = p.PushButtonBoxVisible = hasImage;
    p.ShowCaptionBoxVisible = HasOption(element.Options, "CAPTION");
    if (!element.FontColor.empty()) {
        p.FontSwatch = ColorFromText(element.FontColor);
        p.FontSwatchVisible = true;
    } else {
        p.FontSwatchVisible = false;
    }
    if (!element.FontShadow.empty()) {
        p.ShadowSwatchVisible = true;
        p.ShadowSwatch = ColorFromText(element.FontShadow);
    } else {
        p.ShadowSwatchVisible = false;
    }
}

} // namespace o2t
