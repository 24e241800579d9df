#pragma once
// A picture control: shows a picture at its top-left corner, either pixel for
// pixel (the previews, where every pixel matters) or scaled down to fit.

#include <QImage>
#include <QWidget>

enum class TImageFit { ActualSize, ShrinkToFit };

class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(TImageFit fit, QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    const QImage& Picture() const { return picture_; }
    // Where the picture lies within the control as it is painted.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TImageFit fit_;
    QImage picture_;
};
