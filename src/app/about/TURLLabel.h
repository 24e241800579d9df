#pragma once
// A label that is a link: its text is an address that a mouse press opens
// with the desktop's default program, and its colour follows the pointer.

#include <functional>

#include <QColor>
#include <QLabel>

namespace o2t {

class TURLLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool Executable READ Executable WRITE SetExecutable)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE SetHotTrack)
    Q_PROPERTY(QColor HotColor READ HotColor WRITE SetHotColor)
    Q_PROPERTY(QColor PushedColor READ PushedColor WRITE SetPushedColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
  public:
    explicit TURLLabel(QWidget* parent = nullptr);

    // A press of any mouse button opens the text as an address.
    bool Executable() const { return executable_; }
    void SetExecutable(bool executable) { executable_ = executable; }
    // The colour changes while the pointer is over the label and while pressed.
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool hotTrack);
    QColor HotColor() const { return hotColor_; }
    void SetHotColor(const QColor& color);
    QColor PushedColor() const { return pushedColor_; }
    void SetPushedColor(const QColor& color);

    // The text colour.
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // Opens an address; the desktop's default program unless replaced. What
    // it answers is not looked at: an address nothing can open does nothing.
    std::function<void(const QString& address)> Opener;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool executable_ = false;
    bool hotTrack_ = true;
    QColor hotColor_{0, 255, 255};  // aqua
    QColor pushedColor_{255, 0, 0}; // red
    QColor savedColor_;             // the colour in force when the pointer came over the label
};

} // namespace o2t
