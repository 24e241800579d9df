#pragma once
// A picture control: shows a picture at its top-left corner, either pixel for
// pixel (the previews, where every pixel matters) or scaled down to fit. A
// picture shown pixel for pixel can be enlarged by a whole factor, each pixel
// becoming a square of equal pixels. On a screen that scales the window
// (high DPI), such a square is a whole number of the screen's own pixels:
// the zoom times the scale, rounded, so nothing is ever smoothed.

#include <QImage>
#include <QWidget>

namespace o2t {

enum class TImageFit { ActualSize, ShrinkToFit };

class TImageView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxZoom = 8;

    explicit TImageView(TImageFit fit, QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    const QImage& Picture() const { return picture_; }
    // The factor an actual-size picture is enlarged by, 1 to kMaxZoom.
    void SetZoom(int factor);
    int Zoom() const { return zoom_; }
    // The screen pixels each side of a picture pixel takes when shown pixel
    // for pixel: the zoom times the screen's scale, rounded, at least 1.
    int ScreenPixelsPerPixel() const;
    // The size a picture of this size takes in the window shown pixel for
    // pixel, in the window's units.
    QSize ShownSize(QSize picture) const;
    // The same at another zoom.
    QSize ShownSize(QSize picture, int zoom) const;
    // Where the picture lies within the control as it is painted.
    QRect PictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TImageFit fit_;
    QImage picture_;
    int zoom_ = 1;
};

} // namespace o2t
