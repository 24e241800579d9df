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

static_assert(std::string_view(TForm1::kOutputFolderKey) == TBatchWindow::kMainOutputFolderKey);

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

// What a screen reader says of a picture: its size.
QString PictureDescription(const TBitmap& picture)
{
    if (picture.Width() <= 0 || picture.Height() <= 0) return TForm1::tr("Empty");
    return TForm1::tr("%1 by %2 pixels").arg(picture.Width()).arg(picture.Height());
}

// And of a swatch: its colour as red, green and blue.
QString ColourDescription(const QColor& colour)
{
    return TForm1::tr("Red %1, green %2, blue %3 (%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.name().toUpper());
}

} // namespace

std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

TForm1::TForm1(TSkinSession& session, TForm1Services services, QWidget* parent)
    : QMainWindow(parent), session_(session), services_(std::move(services))
{
    InitAppResources();
    worker_ = new TWorker(this);
    reload_ = new TLiveReload([this] { return !busy_ && !QApplication::activeModalWidget(); }, this);
    setObjectName("Form1");
    setWindowTitle("Ombrix To Tavrin Converter");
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
    const bool elementBox = box == CheckBox1 || box == CheckBox2 || box == CheckBox8;
    // The display boxes compose the pictures anew; the element boxes, as
    // designed, leave the row unmarked until it is chosen again.
    const bool display = box == CheckBox3 || box == CheckBox4 || box == CheckBox7 || box == CheckBox10;
    const bool kept = display || box == CheckBox6;
    connect(box, &QCheckBox::clicked, this, [this, box, action, elementBox, display, kept](bool ticked) {
        if (kept) services_.Settings->setValue(BoxKey(box), ticked);
        Run([this, action, ticked, elementBox, display] {
            (session_.*action)(ticked);
            if (elementBox) NoteElementBoxes();
            // The pictures composed anew still mark the row the user chose.
            if (display && rowChosen_ && session_.ItemIndex >= 0) session_.ListBox1Click(session_.ItemIndex);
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

void TForm1::NoteElementBoxes()
{
    const int row = session_.ItemIndex;
    if (row < 0 || row >= session_.Document.ElementCount()) return;
    const TBtn& e = session_.Document.Btns[static_cast<std::size_t>(row)];
    userBoxes_[session_.Document.Rows[static_cast<std::size_t>(row)]] = {e.ImagePath, e.ShowImage, e.ShowCaption,
                                                                         e.PushButton};
}

void TForm1::RestoreElementBoxes()
{
    if (userBoxes_.empty()) return;
    std::map<AnsiString, TElementBoxes> kept;
    for (int row = 0; row < session_.Document.ElementCount(); ++row) {
        const AnsiString& section = session_.Document.Rows[static_cast<std::size_t>(row)];
        const auto boxes = userBoxes_.find(section);
        // The first element of a section name, as the reader takes the first.
        if (boxes == userBoxes_.end() || kept.count(section)) continue;
        if (boxes->second.Image != session_.Document.Btns[static_cast<std::size_t>(row)].ImagePath) continue;
        session_.SetElementBoxes(row, boxes->second.ShowImage, boxes->second.ShowCaption, boxes->second.PushButton);
        kept.insert(*boxes);
    }
    userBoxes_ = std::move(kept);
    session_.Recompose();
}

void TForm1::ListBox1Select(int row)
{
    if (busy_) return;
    rowChosen_ = true;
    Run([this, row] { session_.ListBox1Click(row); });
}

void TForm1::O1Click()
{
    if (busy_) return;
    // In the folder of the skin open, or else of the one opened last.
    const QString recent = RecentSkins().value(0);
    const std::optional<QString> chosen = services_.ChooseOpenFile(!openedPath_.isEmpty() ? openedPath_ : recent);
    if (!chosen) return;
    OpenSkinFile(*chosen);
}

void TForm1::OpenSkinFile(const QString& path)
{
    OpenSource(path, {}, TOpenPurpose::Open);
}

void TForm1::OpenSkinFile(const QString& path, const QString& skinName)
{
    OpenSource(path, skinName, TOpenPurpose::Open);
}

void TForm1::OpenSource(const QString& path, const QString& skinName, TOpenPurpose purpose)
{
    if (busy_) return;
    // A folder is read as an unpacked archive; the skin file itself is what
    // a later run opens again, an archive is opened again as itself.
    // Extracting an archive and reading the skin are the slow steps: they
    // run on the worker thread, the choice between several skins here.
    auto source = std::make_shared<std::unique_ptr<const TSkinSource>>();
    auto failed = [this, purpose](const std::exception& e) {
        return purpose == TOpenPurpose::Open || ReportReloadFailure(e);
    };
    RunInBackground(
        [source, from = QStringToPath(path)] { *source = std::make_unique<const TSkinSource>(from); },
        [this, source, path, skinName, purpose, failed] {
            const TSkinSource& s = **source;
            std::size_t index = 0;
            if (!skinName.isEmpty()) {
                index = s.Find(skinName.toStdString());
            } else {
                QStringList names;
                for (const std::string& name : s.Names())
                    names << Utf8ToQString(name);
                const std::optional<int> chosen = ChooseSkinOf(path, names);
                if (!chosen) return;
                index = static_cast<std::size_t>(*chosen);
            }
            // An archive is opened again as itself, with the skin's name there.
            const QString recent = PathToQString(s.RecentPath(index));
            const QString name = s.RecentPath(index) != s.SkinFile(index) ? Utf8ToQString(s.Names()[index]) : QString();
            const int row = session_.ItemIndex;
            RunInBackground([this, source, index] { session_.OpenSkin(**source, index); },
                            [this, recent, name, purpose, row] { OpenedSource(recent, name, purpose, row); },
                            [this, recent, name, purpose, failed](const std::exception& e) {
                                FailedSource(recent, name, purpose);
                                return failed(e);
                            });
        },
        failed);
}

void TForm1::OpenedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose, int row)
{
    reload_->Opened(recentPath, skinName, false);
    const bool keepRow =
        purpose == TOpenPurpose::Reload && rowChosen_ && row >= 0 && row < session_.Document.ElementCount();
    if (purpose == TOpenPurpose::Open) {
        // Nothing of the skin before, only what the user chose for the window.
        rowChosen_ = false;
        userBoxes_.clear();
        savedFile_.clear();
        statusNote_.clear();
        statusWarning_ = false;
    } else {
        // As the user left it: the element boxes set, and the row chosen.
        RestoreElementBoxes();
        statusNote_ = tr("Reloaded %1").arg(QFileInfo(recentPath).fileName());
        statusWarning_ = false;
    }
    // The display boxes ticked are drawn, after every open.
    if (session_.CheckBox4) session_.CheckBox4Click(true);
    ShowSelectedRow(keepRow ? row : session_.ItemIndex, keepRow);
    if (session_.Document.ElementCount() == 0) {
        statusNote_ = tr("%1 holds no skin element: nothing is drawn and nothing would be converted.")
                          .arg(QFileInfo(recentPath).fileName());
        statusWarning_ = true;
    }
    reload_->Watch(session_.Document);
    Opened(recentPath);
}

void TForm1::ShowSelectedRow(int row, bool marked)
{
    if (row < 0 || row >= session_.Document.ElementCount()) {
        session_.Panel = {};
        return;
    }
    try {
        session_.ListBox1Click(row);
    } catch (const std::exception&) {
        // An element the panel cannot show (an image of a kind it cannot
        // read) says why when the user picks its row.
        session_.Panel = {};
    }
    // The focus rectangle marks the row the user chose, not the first one.
    if (!marked) session_.Recompose();
}

void TForm1::FailedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose)
{
    // A skin that failed to open changes nothing: the window goes on with
    // the skin it showed. A reload's failure is watched, so that the next
    // change (the mistake mended) opens it again.
    if (purpose == TOpenPurpose::Open) return;
    reload_->Opened(recentPath, skinName, true);
    reload_->Watch(session_.Document, true);
}

bool TForm1::ReportReloadFailure(const std::exception& failure)
{
    statusNote_ = tr("Could not reload %1").arg(QFileInfo(reload_->Path()).fileName());
    return reload_->TellFailure(Utf8ToQString(ErrorReportText(failure.what())));
}

void TForm1::SetLiveReload(bool on)
{
    services_.Settings->setValue(kLiveReloadKey, on);
    if (LiveReload->isChecked() != on) LiveReload->setChecked(on);
    reload_->SetOn(on);
    if (!busy_) reload_->Watch(session_.Document);
}

std::optional<int> TForm1::ChooseSkinOf(const QString& source, const QStringList& names)
{
    if (names.size() == 1) return 0;
    const std::optional<int> chosen = services_.ChooseSkin(source, names);
    if (chosen && (*chosen < 0 || *chosen >= names.size())) return {};
    return chosen;
}

void TForm1::Opened(const QString& recentPath)
{
    openedPath_ = recentPath;
    TRecentSkins(services_.Settings).Add(recentPath);
    RefreshRecentMenu();
}

QStringList TForm1::RecentSkins() const
{
    return TRecentSkins(services_.Settings).List();
}

void TForm1::RefreshRecentMenu()
{
    TRecentSkins(services_.Settings).FillMenu(*RecentMenu, *ClearRecent, [this](const QString& path) {
        OpenSkinFile(path);
    });
    RecentMenu->setEnabled(!busy_ && !RecentSkins().isEmpty());
}

QString TForm1::LastOutputFolder() const
{
    const QString folder = services_.Settings->value(kOutputFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void TForm1::OpenOutputFolderClick()
{
    if (busy_) return;
    if (const QString folder = LastOutputFolder(); !folder.isEmpty()) {
        // The target skin saved last is selected while it is still there.
        const QString file = services_.Settings->value(kOutputFileKey).toString();
        if (!services_.OpenFolder(folder,
                                  !file.isEmpty() && QFileInfo(QDir(folder), file).isFile() ? file : QString())) {
            statusNote_ =
                tr("Nothing on this system opens folders: the skin is in %1").arg(QDir::toNativeSeparators(folder));
            statusWarning_ = false;
        }
    }
    RefreshStatus();
    RefreshCommands();
}

void TForm1::SetZoom(int factor)
{
    if (busy_) return;
    zoom_ = std::clamp(factor, 1, TImageView::kMaxZoom);
    for (TImageView* view : {Image1, Image2, Image3})
        view->SetZoom(zoom_);
    RefreshPictures();
    RefreshCommands();
    ZoomFactors[static_cast<std::size_t>(zoom_ - 1)]->setChecked(true);
    ZoomText->setText(tr("Zoom %1×").arg(zoom_));
}

int TForm1::FittingZoom() const
{
    const TPreviewImage& shown = Tab1->currentIndex() == 1   ? session_.Image2
                                 : Tab1->currentIndex() == 2 ? session_.Image3
                                                             : session_.Image1;
    const QSize room = ScrollBox1->viewport()->size();
    for (int factor = TImageView::kMaxZoom; factor > 1; --factor) {
        const QSize size = Image1->ShownSize({shown.Width, shown.Height}, factor);
        if (size.width() <= room.width() && size.height() <= room.height()) return factor;
    }
    return 1;
}

void TForm1::ShowReportClick()
{
    if (busy_) return;
    const bool first = !reportWindow_;
    if (first) {
        reportWindow_ = new TReportWindow(this);
        connect(reportWindow_, &TReportWindow::NoteChosen, this, &TForm1::ChooseNote);
        reportWindow_->ShowReport(session_.Document.Report.Items(), shownSkinOpen_);
        shownReport_ = session_.Document.Report.Items();
    }
    ShowToolWindow(*reportWindow_, *this, *Tab1, first);
}

void TForm1::ChooseNote(int index)
{
    if (busy_) return;
    const std::vector<TReportItem>& items = session_.Document.Report.Items();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    ChooseRow(ReportItemRow(session_.Document, items[static_cast<std::size_t>(index)]));
}

void TForm1::ChooseRow(int row)
{
    if (busy_ || row < 0 || row >= ListBox1->count()) return;
    // The field panel shows the element.
    ListBox1->setFocus();
    if (ListBox1->currentRow() == row)
        ListBox1Select(row);
    else
        ListBox1->setCurrentRow(row);
}

void TForm1::S1Click()
{
    if (busy_) return;
    Run([this] {
        const std::optional<QString> chosen = services_.ChooseSaveFile(PathToQString(session_.SaveFileName));
        if (!chosen) return;
        // Both the skin file and its image folder are replaced: ask about
        // whichever is there.
        const TOutputNames names = DeriveOutputNames(QStringToPath(*chosen), session_.ConvertOptions().ImageFormat());
        QStringList existing;
        for (const std::filesystem::path& path : {names.OutputPath, names.ImageFolder})
            if (std::error_code ec; std::filesystem::exists(path, ec)) existing << PathToQString(path.filename());
        if (!existing.isEmpty() && !services_.ConfirmReplace(existing)) return;
        // The dialog offers the name last chosen until the next open.
        session_.SaveFileName = QStringToPath(*chosen);
        RunInBackground([this, path = session_.SaveFileName] { session_.WriteTargetSkin(path); },
                        [this, saved = QFileInfo(*chosen)] {
                            savedFile_ = saved.fileName();
                            statusNote_ =
                                tr("Saved %1 in %2").arg(savedFile_, QDir::toNativeSeparators(saved.absolutePath()));
                            statusWarning_ = false;
                            services_.Settings->setValue(kOutputFolderKey, saved.absolutePath());
                            services_.Settings->setValue(kOutputFileKey, saved.fileName());
                        });
    });
}

void TForm1::BatchConvertClick()
{
    if (!batchWindow_) {
        TBatchWindowServices services;
        services.ChooseFolder = services_.ChooseFolder;
        services.ChooseArchive = services_.ChooseArchive;
        services.ReportError = [this](const QString& text) { ReportError(text.toUtf8().constData()); };
        // The boxes of this window set the batch's images, as they set a save's.
        services.Options = [this] {
            TBatchOptions options;
            options.Paths = session_.Paths();
            options.NotShowCaptions = session_.NotShowCaptions();
            options.Convert = session_.ConvertOptions();
            return options;
        };
        services.Settings = services_.Settings;
        batchWindow_ = new TBatchWindow(std::move(services), this);
        connect(batchWindow_, &TBatchWindow::SkinChosen, this,
                [this](const QString& source, const QString& skinName) { OpenSkinFile(source, skinName); });
        ShowToolWindow(*batchWindow_, *this, *Tab1, true);
        return;
    }
    ShowToolWindow(*batchWindow_, *this, *Tab1, false);
}

void TForm1::AboutA1Click()
{
    Run([this] { services_.ShowAboutBox(*form2_); });
}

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

void TForm1::Run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
    // The session belongs to a step on the worker thread until it ends.
    if (!worker_->Running()) RefreshView();
}

void TForm1::RunInBackground(std::function<void()> work, std::function<void()> then,
                             std::function<bool(const std::exception&)> failed)
{
    SetBusy(true);
    worker_->Start(std::move(work),
                   [this, then = std::move(then), failed = std::move(failed)](std::exception_ptr failure) {
                       Run([&] {
                           if (!failure) return then();
                           try {
                               std::rethrow_exception(failure);
                           } catch (const std::exception& e) {
                               if (failed && !failed(e)) return;
                               throw;
                           }
                       });
                       if (worker_->Running()) return; // the command's next step
                       SetBusy(false);
                       emit CommandFinished();
                   });
}

void TForm1::SetBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    RefreshCommands();
}

void TForm1::ReportError(const char* message)
{
    services_.ReportError(applicationTitle_, Utf8ToQString(ErrorReportText(message)));
}

void TForm1::RefreshView()
{
    setWindowTitle(Utf8ToQString(session_.Title));
    {
        const QSignalBlocker block(ListBox1);
        if (session_.Document.Rows != shownRows_) {
            ListBox1->clear();
            // A long name is cut in its row: the tooltip shows it whole.
            for (const AnsiString& row : session_.Document.Rows) {
                auto* item = new QListWidgetItem(AnsiToQString(row), ListBox1);
                item->setToolTip(item->text());
            }
            shownRows_ = session_.Document.Rows;
        }
        if (ListBox1->currentRow() != session_.ItemIndex) ListBox1->setCurrentRow(session_.ItemIndex);
    }
    const std::pair<QCheckBox*, bool> boxes[] = {{CheckBox1, session_.CheckBox1}, {CheckBox2, session_.CheckBox2},
                                                 {CheckBox8, session_.CheckBox8}, {CheckBox3, session_.CheckBox3},
                                                 {CheckBox4, session_.CheckBox4}, {CheckBox6, session_.CheckBox6},
                                                 {CheckBox7, session_.CheckBox7}, {CheckBox10, session_.CheckBox10}};
    for (auto [box, ticked] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(ticked);
    }
    RefreshPictures();
    RefreshPanel();
    RefreshStatus();
    RefreshCommands();
}

void TForm1::RefreshPictures()
{
    const std::pair<TImageView*, const TPreviewImage*> pictures[] = {
        {Image1, &session_.Image1}, {Image2, &session_.Image2}, {Image3, &session_.Image3}};
    QSize extent(0, 0);
    for (auto [view, image] : pictures) {
        view->SetPicture(ToQImage(image->Picture));
        // In whole screen pixels per picture pixel, as the view paints.
        const QSize origin = view->ShownSize({image->Left, image->Top});
        view->setGeometry(
            QRect(QPoint(origin.width(), origin.height()), view->ShownSize({image->Width, image->Height})));
        view->setVisible(image->Visible);
        view->setAccessibleDescription(PictureDescription(image->Picture));
        if (image->Visible) extent = extent.expandedTo({view->geometry().right() + 1, view->geometry().bottom() + 1});
    }
    // The scroll box scrolls over the picture shown.
    ScrollBox1->widget()->resize(extent);
}

void TForm1::RefreshPanel()
{
    const TFieldPanel& p = session_.Panel;
    StaticText2->setText(AnsiToQString(p.ImageText));
    StaticText1->setText(AnsiToQString(p.ToolTipText));
    SetLabel(Label11, p.CaptionLabel);
    SetLabel(Label3, p.XLabel);
    SetLabel(Label4, p.YLabel);
    SetLabel(Label5, p.WidthLabel);
    SetLabel(Label6, p.HeightLabel);
    SetLabel(Label8, p.FontFaceLabel);
    SetLabel(Label7, p.FontSizeLabel);
    SetLabel(Label9, p.FontColorLabel);
    SetLabel(Label10, p.ShadowLabel);
    SetLabel(Label12, p.FontCharSetLabel);
    KeepRightOf(Label4, Label3, Form1Place("Label4").Designed.left());
    KeepRightOf(Label6, Label5, Form1Place("Label6").Designed.left());
    KeepRightOf(Shape1, Label9, Form1Place("Shape1").Designed.left());
    KeepRightOf(Shape2, Label10, Form1Place("Shape2").Designed.left());
    if (p.OptionsText != shownOptions_) {
        MemoOptions->setPlainText(AnsiToQString(p.OptionsText));
        shownOptions_ = p.OptionsText;
    }

    CheckBox1->setVisible(p.ShowImageBoxVisible);
    CheckBox2->setVisible(p.ShowCaptionBoxVisible);
    CheckBox8->setVisible(p.PushButtonBoxVisible);
    Shape1->SetBrushColor(ToQColor(p.FontSwatch));
    Shape1->setVisible(p.FontSwatchVisible);
    Shape2->SetBrushColor(ToQColor(p.ShadowSwatch));
    Shape2->setVisible(p.ShadowSwatchVisible);
    for (TShape* swatch : {Shape1, Shape2})
        swatch->setAccessibleDescription(ColourDescription(swatch->BrushColor()));
    SmallImage->SetPicture(ToQImage(p.SmallImage));
    SmallImage->setVisible(p.SmallImageVisible);
    SmallImage->setAccessibleDescription(PictureDescription(p.SmallImage));
}

void TForm1::RefreshStatus()
{
    const QString folder = LastOutputFolder();
    OpenOutputFolder->setToolTip(QDir::toNativeSeparators(folder));
    // The newest news wins.
    StatusText->setText(statusNote_);
    QFont font = StatusText->font();
    font.setBold(statusWarning_);
    StatusText->setFont(font);
    StatusIcon->setVisible(statusWarning_);
    OpenFolderButton->setVisible(!savedFile_.isEmpty() && !folder.isEmpty());
    OpenFolderButton->setToolTip(QDir::toNativeSeparators(folder));

    // The report's summary, once a skin has been opened; the report window
    // follows the session whenever it is open.
    const std::vector<TReportItem>& items = session_.Document.Report.Items();
    const bool skinOpen = !session_.Document.Rows.empty() || !items.empty();
    ReportButton->setVisible(skinOpen);
    ReportButton->setText(TReportWindow::SummaryText(items.size()));
    ReportButton->setAccessibleName(tr("Conversion report: %1").arg(ReportButton->text()));
    ReportButton->setIcon(
        style()->standardIcon(items.empty() ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxWarning));
    if (reportWindow_ && (items != shownReport_ || skinOpen != shownSkinOpen_))
        reportWindow_->ShowReport(items, skinOpen);
    shownReport_ = items;
    shownSkinOpen_ = skinOpen;
}

} // namespace o2t
