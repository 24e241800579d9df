#pragma once
// The original form's places assume a face whose lines are 12 pixels high.
// A taller face grows every line of text by the difference and moves what
// lies below it down by as much, so the arrangement stays and no text is
// cut. With a 12-pixel face every place is the designed one, but for a box
// designed lower than the lines it holds.

#include <QFontMetrics>
#include <QPoint>
#include <QRect>

namespace o2t {

class TLineGrid {
  public:
    static constexpr int kDesignedLine = 12;

    // The face's line: the height of its letters from the top of the
    // tallest to the bottom of the lowest descender, or its line spacing if
    // that is more.
    explicit TLineGrid(const QFontMetrics& metrics);
    explicit TLineGrid(int lineHeight);

    int LineHeight() const { return line_; }
    // What each line of text grows by.
    int Extra() const { return line_ > kDesignedLine ? line_ - kDesignedLine : 0; }

    // A designed place below linesAbove lines of text (in its parent),
    // holding linesHeld lines itself: moved down by the lines above, grown
    // by the lines held, and never less high than those lines.
    QRect Place(QRect designed, int linesAbove, int linesHeld) const;
    // A designed point below linesAbove lines of text.
    QPoint At(int left, int top, int linesAbove) const { return {left, top + linesAbove * Extra()}; }

  private:
    int line_;
};

} // namespace o2t
