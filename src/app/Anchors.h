#pragma once
// Controls placed at fixed pixel positions that keep their distance to all
// four sides of their parent, so they grow and shrink with it.

#include <QObject>
#include <QRect>
#include <QWidget>

namespace o2t {

class TAnchors : public QObject {
    Q_OBJECT
  public:
    // Keeps child's current distances to the right and bottom edges of its
    // parent; the anchor lives as long as the child.
    static void ToAllSides(QWidget* child);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TAnchors(QWidget* child, int rightGap, int bottomGap);

    QWidget* child_;
    int rightGap_;
    int bottomGap_;
};

} // namespace o2t
