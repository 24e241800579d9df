// What the main window takes from the desktop directly: drops, clicks on
// the preview, the wheel, and closing.

#include "app/window/TForm1.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QtMath>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include "app/window/Anchors.h"
#include "app/window/AppFont.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/DesktopServices.h"
#include "app/window/DropAction.h"
#include "app/window/Form1Layout.h"
#include "app/reload/LiveReload.h"
#include "app/window/LineGrid.h"
#include "app/window/QtConversions.h"
#include "app/window/RecentSkins.h"
#include "app/batch/TBatchWindow.h"
#include "app/about/TForm2.h"
#include "app/window/TImageView.h"
#include "app/report/TReportWindow.h"
#include "app/window/TShape.h"
#include "app/window/Worker.h"
#include "base/Errors.h"
#include "base/Version.h"
#include "convert/OutputNames.h"
#include "session/SkinSession.h"
#include "skin/SkinArchive.h"
#include "skin/SkinDocument.h"
#include "skin/SkinList.h"
#include "skin/SkinSource.h"

namespace o2t {

namespace {

// The first item of a drag, when it is something the window opens.
QString DroppedSkin(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
    const QString path = data->urls().first().toLocalFile();
    return !path.isEmpty() && SkinSourceKind(QStringToPath(path)) != TSkinSourceKind::None ? path : QString();
}

// The row of the element drawn at a point of the pictures: the last drawn
// there (the one on top), the window itself only where no other is.
int ElementAt(const TSkinDocument& document, QPoint at)
{
    int window = -1;
    for (int row = document.ElementCount() - 1; row >= 0; --row) {
        const TBtn& e = document.Btns[static_cast<std::size_t>(row)];
        const QRect area(e.PosX, e.PosY, e.Width == 0 ? e.ImageWidth : e.Width,
                         e.Height == 0 ? e.StateHeight : e.Height);
        if (!area.contains(at)) continue;
        if (e.Name != "window") return row;
        window = row;
    }
    return window;
}

} // namespace

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // On another screen the pictures take another number of its pixels.
    if (QWindow* window = windowHandle(); window && !screenWatched_) {
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, this, [this] {
            if (!busy_) RefreshPictures();
        });
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (batchWindow_ && batchWindow_->Busy()) {
        if (!services_.ConfirmQuitDuringBatch()) {
            event->ignore();
            return;
        }
        batchWindow_->StopForQuit();
    }
    // Windows of their own: they would keep the program running.
    for (QWidget* tool : std::initializer_list<QWidget*>{reportWindow_, batchWindow_})
        if (tool) tool->close();
    QMainWindow::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Only what the window opens, and never as a move: the file stays where
    // it is. Anything else gets the no-drop cursor.
    if (!busy_ && !DroppedSkin(event->mimeData()).isEmpty()) AcceptAsCopy(*event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    // The first item of a drop only.
    const QString path = DroppedSkin(event->mimeData());
    if (busy_ || path.isEmpty()) return;
    AcceptAsCopy(*event);
    if (SkinSourceKind(QStringToPath(path)) == TSkinSourceKind::File) {
        OpenSkinFile(path);
        return;
    }
    // An archive or folder may ask which skin to open: the drop is finished
    // first, so that the file manager it came from is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenSkinFile(path); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        selectedSincePress_ = false;
    if (event->type() == QEvent::MouseButtonPress && (watched == Image1 || watched == Image2 || watched == Image3)) {
        auto* view = static_cast<TImageView*>(watched);
        const QPointF at =
            static_cast<QMouseEvent*>(event)->position() * view->devicePixelRatioF() / view->ScreenPixelsPerPixel();
        ChooseRow(ElementAt(session_.Document, QPoint(qFloor(at.x()), qFloor(at.y()))));
    }
    // Ctrl and the wheel zoom the preview, as in picture viewers.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!busy_ && (wheel->modifiers() & Qt::ControlModifier)) {
            if (const int steps = wheel->angleDelta().y() / 120; steps != 0) SetZoom(zoom_ + steps);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace o2t
