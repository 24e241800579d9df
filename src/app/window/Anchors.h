#pragma once
// Controls placed at fixed pixel positions that keep their distance to
// sides of their parent as it grows and shrinks: to all four (they grow with
// it), to the top and the bottom (they grow down), or to the bottom alone
// (they move down).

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
    // Keeps child's distance to the bottom edge by growing down.
    static void ToTopAndBottom(QWidget* child);
    // Keeps child's distance to the bottom edge by moving, at its size.
    static void ToBottom(QWidget* child);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class TKind { AllSides, TopAndBottom, Bottom };
    TAnchors(QWidget* child, TKind kind);

    QWidget* child_;
    TKind kind_;
    int rightGap_;
    int bottomGap_;
};

} // namespace o2t
