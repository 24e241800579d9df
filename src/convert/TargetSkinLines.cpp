/*
 * Collects the text lines of a target skin file in the order the methods are called. Each method
 * formats one directive, or a fixed group of them, from an element's rectangle, texts, colours and
 * font and appends it through Add. Nothing is written to disk here: Trimmed hands out a cleaned
 * copy, while the stored lines stay as they were added.
 */
#include "convert/TargetSkinLines.h"

#include <string>

#include "base/TextHelpers.h"
#include "base/Version.h"
#include "skin/ValueHelpers.h"

namespace o2t {

// The right and bottom edges are exclusive: position 10, 20 with size 100 by 30 gives "10 20 110
// 50".
AnsiString RectText(const TBtn& e)
{
    // Wide sums: a rectangle near the integer limits must not wrap.
    const std::int64_t right = static_cast<std::int64_t>(e.PosX) + e.Width;
    const std::int64_t bottom = static_cast<std::int64_t>(e.PosY) + e.Height;
    return std::to_string(e.PosX) + " " + std::to_string(e.PosY) + " " + std::to_string(right) + " " +
           std::to_string(bottom);
}

void TTargetSkinLines::AddHeader(const AnsiString& baseName, const AnsiString& faceName)
{
    Add("SkinName " + baseName);
    Add(faceName.empty() ? AnsiString("About This Tavrin Skin Converted From Ombrix Face") : "About " + faceName);
    Add("About " + baseName);
    Add(std::string("About ") + kProgramTitle);
}

void TTargetSkinLines::AddField(std::string_view directive, const TBtn& element)
{
    // An empty tip leaves a space at the end of the line, which Trimmed removes.
    Add(AnsiString(directive) + " " + RectText(element) + " " + element.TipHint);
}

void TTargetSkinLines::AddChangeSkinButton(const TBtn& element, const AnsiString& tip, int number)
{
    Add("ChangeSkinButton " + RectText(element) + " " + tip + " " + std::to_string(number));
}

void TTargetSkinLines::AddFont(std::string_view prefixView, const TBtn& e)
{
    const AnsiString prefix(prefixView);
    // The title differs from other elements twice: it gets no Type line, and it alone can get Bold
    // and Italic lines.
    const bool title = e.Name == "title";
    if (!title) Add(prefix + "Type FONT");
    Add(prefix + "Name " + e.FontFace);
    // A size of 0 means that none was set, and 9 is written in its place.
    Add(prefix + (e.FontSize != 0 ? "Size " + std::to_string(e.FontSize) : AnsiString("Size 9")));
    Add(prefix + "Color " + ColorToRGBText(ColorFromText(e.FontColor)));
    // The empty text is tested first because it stands for no shadow and must not reach the colour
    // conversion, which throws for a text that is no number.
    if (e.FontShadow.empty()) {
        Add(prefix + "Shadow 0");
    } else {
        Add(prefix + "Shadow 1");
        Add(prefix + "ShadowColor " + ColorToRGBText(ColorFromText(e.FontShadow)));
    }
    if (title) {
        if (HasOption(e.Options, "BOLD") || HasOption(e.Options, "EXTRABOLD")) Add(prefix + "Bold 1");
        if (HasOption(e.Options, "ITALIC")) Add(prefix + "Italic 1");
    }
}

void TTargetSkinLines::AddPlaylist(const TBtn& e, const TListFont& font, const AnsiString& imageReference)
{
    // The same position serves both the InitXY and the LinkXY directive.
    const std::string xy = std::to_string(e.PosX) + " " + std::to_string(e.PosY);
    Add("PlayListMainBitmap " + imageReference);
    Add("PlayListMainBitmapPressed " + imageReference);
    Add("PlayListInitXY " + xy);
    Add("PlayListLinkXY " + xy);
    // The text field starts at 0 0 rather than at the element's position and ends 3 above its
    // height: a 200 by 100 element gives "0 0 200 97". The subtraction is done in 64 bits so that
    // a height near the lower integer limit cannot wrap.
    Add("PlayListTextField 0 0 " + std::to_string(e.Width) + " " +
        std::to_string(static_cast<std::int64_t>(e.Height) - 3));
    Add("PlayListFontName " + font.FontFace);
    Add("PlayListFontSize " + std::to_string(font.FontSize));
    Add("PlayListFontColor " + ColorToRGBText(font.TextColor));
    Add("PlayListCurrentTrackColor " + ColorToRGBText(font.TextColorPlaying));
    Add("PlayListRectColor " + ColorToRGBText(font.BackColor2));
    Add("PlayListRectFontColor " + ColorToRGBText(font.TextColor));
    Add("PlayListRectAlpha 220");
}

TStringList TTargetSkinLines::Trimmed() const
{
    // Works on a copy, so more lines can be added afterwards and Lines still shows the untrimmed
    // text.
    TStringList out;
    out.reserve(lines_.size());
    for (const AnsiString& line : lines_)
        out.push_back(Trim(line));
    return out;
}

} // namespace o2t
