/*
 * Shows a clickable address and recolours it through the palette's WindowText entry. Entering
 * saves the current colour in savedColor_ and sets the hot one, a press sets the pushed one, and a
 * release or leave goes back to the hot or the saved one. With hotTrack_ off the mouse handlers
 * leave the colour alone.
 */
#include "app/about/TURLLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace o2t {

TURLLabel::TURLLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Set up front, so that a leave or release with no enter before it restores a real colour, not
    // an invalid one.
    savedColor_ = FontColor();
    Opener = [](const QString& address) { QDesktopServices::openUrl(QUrl::fromUserInput(address)); };
}

void TURLLabel::SetHotTrack(bool hotTrack)
{
    if (hotTrack == hotTrack_) return;
    hotTrack_ = hotTrack;
    update();
}

void TURLLabel::SetHotColor(const QColor& color)
{
    if (color == hotColor_) return;
    hotColor_ = color;
    update();
}

void TURLLabel::SetPushedColor(const QColor& color)
{
    if (color == pushedColor_) return;
    pushedColor_ = color;
    update();
}

QColor TURLLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TURLLabel::SetFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TURLLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!hotTrack_) return;
    savedColor_ = FontColor();
    SetFontColor(hotColor_);
}

void TURLLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (hotTrack_) SetFontColor(savedColor_);
}

void TURLLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // Taken here, so that the release comes back to the label.
    event->accept();
    if (hotTrack_) SetFontColor(pushedColor_);
    // The press itself opens the link, whichever button it was.
    if (executable_ && Opener) Opener(text());
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    event->accept();
    if (!hotTrack_) return;
    // Qt sends the release here even when the pointer was dragged off, so its position decides the
    // colour.
    SetFontColor(rect().contains(event->position().toPoint()) ? hotColor_ : savedColor_);
}

} // namespace o2t
