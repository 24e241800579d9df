#include "app/window/TImageView.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "app/window/QtConversions.h"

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

int TImageView::ScreenPixelsPerPixel() const
{
    return std::max(1, static_cast<int>(std::lround(zoom_ * devicePixelRatioF())));
}

QSize TImageView::ShownSize(QSize picture) const
{
    return ShownSize(picture, zoom_);
}

QSize TImageView::ShownSize(QSize picture, int zoom) const
{
    const int pixels = std::max(1, static_cast<int>(std::lround(zoom * devicePixelRatioF())));
    const qreal scale = pixels / devicePixelRatioF();
    return {static_cast<int>(std::ceil(picture.width() * scale)),
            static_cast<int>(std::ceil(picture.height() * scale))};
}

QRect TImageView::PictureRect() const
{
    if (picture_.isNull()) return {};
    if (fit_ == TImageFit::ActualSize) return {QPoint(0, 0), ShownSize(picture_.size())};
    return {QPoint(0, 0), FitWithin(picture_.size(), size())};
}

void TImageView::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    // No smoothing: a scaled-down picture takes whole pixels, as the
    // platform's picture control did.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (fit_ == TImageFit::ShrinkToFit) {
        painter.drawImage(PictureRect(), picture_);
        return;
    }
    // Only the part to repaint is replicated, in the screen's own pixels,
    // and drawn unscaled: every pixel stays exact, and a large factor costs
    // no more memory than the screen shows.
    const qreal scale = devicePixelRatioF();
    const int k = ScreenPixelsPerPixel();
    const QRectF area = QRectF(event->rect()).intersected(PictureRect());
    if (area.isEmpty()) return;
    const QRect screen(
        QPoint(static_cast<int>(area.left() * scale), static_cast<int>(area.top() * scale)),
        QPoint(static_cast<int>(std::ceil(area.right() * scale)), static_cast<int>(std::ceil(area.bottom() * scale))));
    const QRect source =
        QRect(QPoint(screen.left() / k, screen.top() / k), QPoint(screen.right() / k, screen.bottom() / k))
            .intersected(picture_.rect());
    if (source.isEmpty()) return;
    QImage block = Replicated(picture_.copy(source), k);
    block.setDevicePixelRatio(scale);
    painter.drawImage(QPointF(source.topLeft() * k) / scale, block);
}

} // namespace o2t
