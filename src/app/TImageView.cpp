#include "app/TImageView.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "app/QtConversions.h"

namespace o2t {

TImageView::TImageView(TImageFit fit, QWidget* parent) : QWidget(parent), fit_(fit) {}

void TImageView::SetPicture(QImage picture)
{
    // Most refreshes hand over the same picture again.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    update();
}

void TImageView::SetZoom(int factor)
{
    factor = std::clamp(factor, 1, kMaxZoom);
    if (factor == zoom_) return;
    zoom_ = factor;
    update();
}

QRect TImageView::PictureRect() const
{
    if (picture_.isNull()) return {};
    if (fit_ == TImageFit::ActualSize) return {QPoint(0, 0), picture_.size() * zoom_};
    return {QPoint(0, 0), FitWithin(picture_.size(), size())};
}

void TImageView::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    // No smoothing: a scaled-down picture takes whole pixels, as the
    // platform's picture control did.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (fit_ == TImageFit::ShrinkToFit || zoom_ == 1) {
        painter.drawImage(PictureRect(), picture_);
        return;
    }
    // Enlarged, only the part to repaint is replicated and drawn unscaled,
    // so that every pixel stays exact and a large factor costs no more
    // memory than the screen shows.
    const QRect area = event->rect().intersected(PictureRect());
    if (area.isEmpty()) return;
    const QRect source(QPoint(area.left() / zoom_, area.top() / zoom_),
                       QPoint(area.right() / zoom_, area.bottom() / zoom_));
    painter.drawImage(source.topLeft() * zoom_, Replicated(picture_.copy(source), zoom_));
}

} // namespace o2t
