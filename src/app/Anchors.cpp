/*
 * Keeps a child widget's gaps to its parent's right and bottom edges constant. ToAllSides measures
 * them once and puts a filter on the parent, whose resize events then set the child's size.
 */
#include "app/Anchors.h"

#include <QEvent>

namespace o2t {

TAnchors::TAnchors(QWidget* child, int rightGap, int bottomGap)
    : QObject(child), child_(child), rightGap_(rightGap), bottomGap_(bottomGap)
{
}

void TAnchors::ToAllSides(QWidget* child)
{
    QWidget* parent = child->parentWidget();
    const QRect g = child->geometry();
    // QRect::right() is the last pixel inside, hence the extra 1: left 10 and width 80 in a parent
    // 100 wide give 100 - 89 - 1 = 10.
    auto* anchors = new TAnchors(child, parent->width() - g.right() - 1, parent->height() - g.bottom() - 1);
    parent->installEventFilter(anchors);
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == child_->parentWidget()) {
        const auto* parent = static_cast<QWidget*>(watched);
        const QRect g = child_->geometry();
        child_->setGeometry(g.left(), g.top(), parent->width() - g.left() - rightGap_,
                            parent->height() - g.top() - bottomGap_);
    }
    // The event passes on, so the parent still handles its own resize.
    return QObject::eventFilter(watched, event);
}

} // namespace o2t
