#pragma once
// A colour swatch: a rectangle filled with one colour inside a black frame.

#include <QColor>
#include <QWidget>

namespace o2t {

class TShape : public QWidget {
    Q_OBJECT
  public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor brush_ = Qt::white;
};

} // namespace o2t
