#pragma once
// The lines of a target skin file, directive by directive.

#include <cstdint>
#include <string_view>

#include "image/TBitmap.h"
#include "base/AnsiText.h"
#include "skin/TBtn.h"

namespace o2t {

class TTargetSkinLines {
  public:
    void Add(AnsiString line) { lines_.push_back(std::move(line)); }

    void AddHeader(const AnsiString& baseName, const AnsiString& faceName);
    // The field line: the directive word, the element rectangle, the tip.
    void AddField(std::string_view directive, const TBtn& element);
    void AddChangeSkinButton(const TBtn& element, const AnsiString& tip, int number);
    // The font lines with the prefix; throws EConvertError for a colour text
    // that is no number.
    void AddFont(std::string_view prefix, const TBtn& element);
    void AddPlaylist(const TBtn& element, const TListFont& font, const AnsiString& imageReference);

    // Every line trimmed, as the file holds them.
    TStringList Trimmed() const;
    const TStringList& Lines() const { return lines_; }

  private:
    TStringList lines_;
};

// left top right bottom of the element rectangle.
AnsiString RectText(const TBtn& element);

} // namespace o2t
