/*
 * Fits designed places to the face's line height.
 */
#include "app/window/LineGrid.h"

#include <algorithm>

namespace o2t {

TLineGrid::TLineGrid(const QFontMetrics& metrics) : TLineGrid(std::max(metrics.height(), metrics.lineSpacing())) {}

TLineGrid::TLineGrid(int lineHeight) : line_(lineHeight) {}

QRect TLineGrid::Place(QRect designed, int linesAbove, int linesHeld) const
{
    // With 15-pixel lines, a 20-pixel box holding two becomes max(20 + 6, 30) = 30 high.
    const int height = std::max(designed.height() + linesHeld * Extra(), linesHeld * line_);
    return {At(designed.left(), designed.top(), linesAbove), QSize(designed.width(), height)};
}

} // namespace o2t
