#pragma once
// What the field panel shows for the selected element: texts, visibility,
// the colour swatches and the small image. The window draws it as it is.

#include <filesystem>

#include "image/TBitmap.h"
#include "base/AnsiText.h"

namespace o2t {

struct TFieldPanel {
    int Row = -1; // the element list's row shown; -1: none, the panel as at start

    AnsiString ImageText;   // "Image=" row: the image path relative to the skin folder
    AnsiString ToolTipText; // "ToolTip=" row
    AnsiString CaptionLabel = "Caption=";
    AnsiString XLabel = "X=";
    AnsiString YLabel = "Y=";
    AnsiString WidthLabel = "Width=";
    AnsiString HeightLabel = "Height=";
    AnsiString FontFaceLabel = "FontFace=";
    AnsiString FontSizeLabel = "FontSize=";
    AnsiString FontColorLabel = "FontColor=";
    AnsiString ShadowLabel = "ShadowColor=";
    AnsiString FontCharSetLabel = "FontCharSet=";
    AnsiString OptionsText = "Options=";

    bool ShowImageBoxVisible = true;   // CheckBox1
    bool ShowCaptionBoxVisible = true; // CheckBox2
    bool PushButtonBoxVisible = true;  // CheckBox8

    bool FontSwatchVisible = false; // Shape1
    TColor FontSwatch = clWhite;
    bool ShadowSwatchVisible = false; // Shape2
    TColor ShadowSwatch = clWhite;

    bool SmallImageVisible = true;
    TBitmap SmallImage;                   // the element's image as loaded
    std::filesystem::path SmallImageFile; // where it came from
};

} // namespace o2t
