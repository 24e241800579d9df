/*
 * Keeps a child widget at a fixed distance from its parent's right or bottom edge, by stretching
 * or moving it. Each anchor measures the gaps once, then filters the parent's events and reapplies
 * them at every resize, so the child needs its parent and its intended geometry beforehand. The
 * child owns the anchor.
 */
#include "app/window/Anchors.h"

#include <QEvent>

namespace o2t {

TAnchors::TAnchors(QWidget* child, TKind kind) : QObject(child), child_(child), kind_(kind)
{
    QWidget* parent = child->parentWidget();
    const QRect g = child->geometry();
    // QRect::right() is left + width - 1, hence the 1: a child at 10, 150 wide in a parent of 200,
    // leaves 40; at 300 it becomes 250 wide.
    rightGap_ = parent->width() - g.right() - 1;
    bottomGap_ = parent->height() - g.bottom() - 1;
    parent->installEventFilter(this);
}

void TAnchors::ToAllSides(QWidget* child)
{
    new TAnchors(child, TKind::AllSides);
}

void TAnchors::ToTopAndBottom(QWidget* child)
{
    new TAnchors(child, TKind::TopAndBottom);
}

void TAnchors::ToBottom(QWidget* child)
{
    new TAnchors(child, TKind::Bottom);
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == child_->parentWidget()) {
        const auto* parent = static_cast<QWidget*>(watched);
        const QRect g = child_->geometry();
        switch (kind_) {
        case TKind::AllSides:
            child_->setGeometry(g.left(), g.top(), parent->width() - g.left() - rightGap_,
                                parent->height() - g.top() - bottomGap_);
            break;
        case TKind::TopAndBottom:
            child_->setGeometry(g.left(), g.top(), g.width(), parent->height() - g.top() - bottomGap_);
            break;
        case TKind::Bottom:
            child_->move(g.left(), parent->height() - bottomGap_ - g.height());
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace o2t
