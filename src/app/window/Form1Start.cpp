// The main window's start: its controls placed, its settings read, its
// commands and boxes connected, its first view.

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

// The icon lives in this static library; naming its resources keeps them
// linked. Qt's macro declares a global function, so it stays outside our
// namespace.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace o2t {

TForm1::TForm1(TSkinSession& session, TForm1Services services, QWidget* parent)
    : QMainWindow(parent), session_(session), services_(std::move(services))
{
    InitAppResources();
    worker_ = new TWorker(this);
    reload_ = new TLiveReload([this] { return !busy_ && !QApplication::activeModalWidget(); }, this);
    setObjectName("Form1");
    setWindowTitle(kProgramName);
    setWindowIcon(QIcon(":/icons/ombrix-to-tavrin.png"));
    setFont(WindowFont());

    CreateControls();
    CreateCommands();
    CreateDialogs();
    CreateStatusBar();

    TakeDesktopServices(services_, *this);
    LiveReload->setChecked(services_.Settings->value(kLiveReloadKey, true).toBool());
    reload_->SetOn(LiveReload->isChecked());

    // The display and save boxes as the user left them the last run.
    for (auto [box, ticked] : DisplayBoxes())
        *ticked = services_.Settings->value(BoxKey(box), *ticked).toBool();

    FormCreate();
    // The About box is made once, hidden, after the main window.
    form2_ = new TForm2(this);
    ConnectCommands();
    RefreshRecentMenu();
    SetZoom(1);
}

TForm1::~TForm1()
{
    // A step under way still uses the session.
    worker_->Wait();
}

void TForm1::FormCreate()
{
    const QRect tab = Tab1->geometry();
    const QSize client(tab.left() + tab.width() + 10, tab.top() + tab.height() + 10);
    centralWidget()->setMinimumSize(client);
    centralWidget()->resize(client);
    TAnchors::ToAllSides(Tab1);
    TAnchors::ToAllSides(ScrollBox1);
    // The element list grows down with the window; the option groups below
    // it keep to the bottom edge.
    TAnchors::ToTopAndBottom(ListBox1);
    for (QGroupBox* group : {GroupBox3, GroupBox2, GroupBox4})
        TAnchors::ToBottom(group);
    layout()->activate();
    resize(minimumSizeHint().expandedTo(QSize(client.width(), client.height())));
    setMinimumSize(size());
    MoveToDesignPlace();
    SetTabOrder();

    // A failure is reported under the first title, over the window's place;
    // the window then goes on with an empty list, which every later step
    // accepts.
    Run([this] { session_.LoadNotShowCaptions(); });

    applicationTitle_ = kProgramTitle;
    setWindowTitle(Utf8ToQString(session_.Title));
    setAcceptDrops(true);
    RefreshView();
}

void TForm1::SetTabOrder()
{
    MemoOptions->setTabChangesFocus(true);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    // In the order the window is read: the list, the field panel, the
    // option groups from the top, the tabs, the preview, the status bar.
    QWidget* const order[] = {ListBox1,  CheckBox1,  CheckBox2,        CheckBox8,   MemoOptions, CheckBox7,
                              CheckBox6, CheckBox3,  CheckBox4,        CheckBox10,  CheckBox5,   CheckBox9,
                              Tab1,      ScrollBox1, OpenFolderButton, ReportButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // What a screen reader says of the controls that show no text.
    const std::pair<TImageView*, QString> pictures[] = {{Image1, tr("Preview of the Normal state")},
                                                        {Image2, tr("Preview of the Pressed state")},
                                                        {Image3, tr("Preview of the Inactive state")},
                                                        {SmallImage, tr("Image of the selected element")}};
    for (const auto& [view, name] : pictures)
        view->setAccessibleName(name);
    ScrollBox1->setAccessibleName(tr("Preview"));
    Shape1->setAccessibleName(tr("Font colour"));
    Shape2->setAccessibleName(tr("Shadow colour"));
    ListBox1->setAccessibleName(tr("Elements"));
}

void TForm1::MoveToDesignPlace()
{
    // Where the window was designed to open; on a screen too small for that
    // place the desktop chooses instead, so no part of it opens off screen.
    const QRect place(kDesignLeft, kDesignTop, frameGeometry().width(), frameGeometry().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->availableGeometry().contains(place)) move(place.topLeft());
}

void TForm1::ConnectCommands()
{
    connect(RecentMenu, &QMenu::aboutToShow, this, &TForm1::RefreshRecentMenu);
    connect(ClearRecent, &QAction::triggered, this, [this] {
        TRecentSkins(services_.Settings).Clear();
        RefreshRecentMenu();
    });
    connect(OpenFolderButton, &QToolButton::clicked, this, &TForm1::OpenOutputFolderClick);
    connect(ReportButton, &QToolButton::clicked, this, &TForm1::ShowReportClick);
    connect(reload_, &TLiveReload::Due, this,
            [this](const QString& path, const QString& skinName) { OpenSource(path, skinName, TOpenPurpose::Reload); });

    // A row chosen by mouse or keyboard fills the field panel; the program's own
    // choice (signals blocked while the view follows the session) does not.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        selectedSincePress_ = true;
        ListBox1Select(row);
    });
    // A click on the row already chosen changes no row, yet is a selection.
    connect(ListBox1, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (!selectedSincePress_) ListBox1Select(index.row());
    });

    // Only the user's clicks run the actions: "clicked" is not emitted when
    // the view sets a box to the session's state.
    ConnectCheckBox(CheckBox1, &TSkinSession::CheckBox1Click);
    ConnectCheckBox(CheckBox2, &TSkinSession::CheckBox2Click);
    ConnectCheckBox(CheckBox8, &TSkinSession::CheckBox8Click);
    ConnectCheckBox(CheckBox3, &TSkinSession::CheckBox3Click);
    ConnectCheckBox(CheckBox4, &TSkinSession::CheckBox4Click);
    ConnectCheckBox(CheckBox6, &TSkinSession::CheckBox6Click);
    ConnectCheckBox(CheckBox7, &TSkinSession::CheckBox7Click);
    ConnectCheckBox(CheckBox10, &TSkinSession::CheckBox10Click);

    connect(Tab1, &QTabWidget::currentChanged, this,
            [this](int index) { Run([this, index] { session_.Tab1Change(index); }); });
}

void TForm1::ConnectCheckBox(QCheckBox* box, void (TSkinSession::*action)(bool))
{
    // The display boxes compose the pictures anew; the element boxes, as
    // designed, leave the row unmarked until it is chosen again.
    const bool display = box == CheckBox3 || box == CheckBox4 || box == CheckBox7 || box == CheckBox10;
    const bool kept = display || box == CheckBox6;
    connect(box, &QCheckBox::clicked, this, [this, box, action, display, kept](bool ticked) {
        if (kept) services_.Settings->setValue(BoxKey(box), ticked);
        Run([this, action, ticked, display] {
            (session_.*action)(ticked);
            // The pictures composed anew still mark the row the user chose.
            if (display && session_.RowChosen() && session_.ItemIndex >= 0) session_.ListBox1Click(session_.ItemIndex);
        });
    });
}

std::vector<std::pair<QCheckBox*, bool*>> TForm1::DisplayBoxes()
{
    return {{CheckBox3, &session_.CheckBox3},
            {CheckBox4, &session_.CheckBox4},
            {CheckBox6, &session_.CheckBox6},
            {CheckBox7, &session_.CheckBox7},
            {CheckBox10, &session_.CheckBox10}};
}

QString TForm1::BoxKey(const QCheckBox* box)
{
    return QString(kBoxesGroup) + "/" + box->objectName();
}

} // namespace o2t
