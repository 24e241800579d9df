#include "app/TImageView.h"

#include <QPainter>

#include "app/QtConversions.h"

TImageView::TImageView(TImageFit fit, QWidget* parent) : QWidget(parent), fit_(fit) {}

void TImageView::SetPicture(QImage picture)
{
    // Most refreshes hand over the same picture again.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    update();
}

QRect TImageView::PictureRect() const
{
    if (picture_.isNull()) return {};
    if (fit_ == TImageFit::ActualSize) return {QPoint(0, 0), picture_.size()};
    return {QPoint(0, 0), FitWithin(picture_.size(), size())};
}

void TImageView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    // No smoothing: a scaled-down picture takes whole pixels, as the
    // platform's picture control did.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(PictureRect(), picture_);
}
