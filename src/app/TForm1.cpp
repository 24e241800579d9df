#include "app/TForm1.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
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
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include "app/Anchors.h"
#include "app/AppFont.h"
#include "app/Desktop.h"
#include "app/LineGrid.h"
#include "app/QtConversions.h"
#include "app/SkinWatcher.h"
#include "app/TBatchWindow.h"
#include "app/TForm2.h"
#include "app/TImageView.h"
#include "app/TReportWindow.h"
#include "app/TShape.h"
#include "app/Worker.h"
#include "base/Errors.h"
#include "base/Version.h"
#include "session/SkinSession.h"
#include "skin/SkinArchive.h"
#include "skin/SkinDocument.h"
#include "skin/SkinSource.h"

// The icon lives in this static library; naming its resources keeps them
// linked. Qt's macro declares a global function, so it stays outside our
// namespace.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace o2t {

namespace {

// Rows of the element list are one line of the face high: 12 pixels as
// designed, more for a taller face.
class TRowHeightDelegate : public QStyledItemDelegate {
  public:
    TRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

template <class W> W* Placed(W* widget, const char* name, QRect geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry, bool checked,
                       bool enabled = true)
{
    auto* box = Placed(new QCheckBox(caption, parent), name, geometry);
    // The platform's box and a fallback face may need a few pixels more than
    // designed; the box widens within its group rather than cut its text.
    const int room = parent->width() - geometry.left() - 2;
    box->resize(std::clamp(box->sizeHint().width(), geometry.width(), std::max(room, geometry.width())),
                geometry.height());
    box->setChecked(checked);
    box->setEnabled(enabled);
    return box;
}

// A label that takes the size of its text, as the designed labels do.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(place);
    label->adjustSize();
    return label;
}

// A text of fixed size: what does not fit is cut off.
QLabel* NewStaticText(QWidget* parent, const char* name, QRect geometry)
{
    auto* text = Placed(new QLabel(parent), name, geometry);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return text;
}

void SetLabel(QLabel* label, const AnsiString& text)
{
    label->setText(AnsiToQString(text));
    label->adjustSize();
}

// A control that follows a text on its row keeps clear of it where the face
// runs wider than the designed one, as far as the panel's edge allows.
void KeepRightOf(QWidget* follower, const QWidget* text, int designedLeft)
{
    constexpr int kGap = 4;
    const int widest = follower->parentWidget()->width() - follower->width() - 2;
    follower->move(std::max(designedLeft, std::min(text->geometry().right() + 1 + kGap, widest)), follower->y());
}

// A text that goes on the text before it ("Image=" and its path) starts
// right after it where the face runs wider, and keeps its right edge.
void KeepAfter(QWidget* follower, const QWidget* text, QRect designed)
{
    const int left = std::max(designed.left(), text->geometry().right() + 2);
    follower->setGeometry(left, follower->y(), designed.right() + 1 - left, follower->height());
}

// A skin file is one whose extension, lower-cased, is ".ini".
bool IsSkinFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && name.mid(dot).toLower() == QLatin1String(".ini");
}

// What a drop opens: a skin file, an archive of skins, or a folder of them.
bool IsDroppedSkin(const QString& path)
{
    return IsSkinFileName(path) || IsSkinArchive(QStringToPath(path)) || QFileInfo(path).isDir();
}

// A file-type entry as the user reads it. The patterns that follow the
// caption are the ones used: here "*.*" would skip files without a point,
// where on Windows it meant every file.
QString FileType(const QString& caption, const QString& patterns)
{
    return caption + "(" + patterns + ")";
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
    watcher_ = new TSkinWatcher(this);
    reloadRetry_ = new QTimer(this);
    reloadRetry_->setSingleShot(true);
    reloadRetry_->setInterval(TSkinWatcher::kSettleMs);
    setObjectName("Form1");
    setWindowTitle("Ombrix To Tavrin Converter");
    setWindowIcon(QIcon(":/icons/ombrix-to-tavrin.png"));
    setFont(WindowFont());

    CreateControls();
    CreateMenus();
    CreateDialogs();
    CreateStatusBar();

    if (!services_.ReportError)
        services_.ReportError = [this](const QString& caption, const QString& text) {
            NewErrorBox(this, caption, text)->exec();
        };
    if (!services_.ChooseOpenFile)
        services_.ChooseOpenFile = [this](const QString& previous) -> std::optional<QString> {
            if (!previous.isEmpty()) OpenDialog1->selectFile(previous);
            if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) return {};
            return OpenDialog1->selectedFiles().first();
        };
    if (!services_.ChooseSaveFile)
        services_.ChooseSaveFile = [this](const QString& proposed) -> std::optional<QString> {
            if (!proposed.isEmpty()) {
                SaveDialog1->setDirectory(QFileInfo(proposed).absolutePath());
                SaveDialog1->selectFile(QFileInfo(proposed).fileName());
            }
            if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return {};
            return SaveDialog1->selectedFiles().first();
        };
    if (!services_.ShowAboutBox) services_.ShowAboutBox = [](TForm2& aboutBox) { aboutBox.exec(); };
    if (!services_.ChooseSkin)
        services_.ChooseSkin = [this](const QString& source, const QStringList& skins) -> std::optional<int> {
            QInputDialog dialog(this);
            dialog.setWindowTitle(tr("Choose a Skin"));
            dialog.setLabelText(
                tr("%1 holds several skins. Which one do you want to open?").arg(QFileInfo(source).fileName()));
            dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
            dialog.setComboBoxItems(skins);
            dialog.setTextValue(skins.value(0));
            if (dialog.exec() != QDialog::Accepted) return {};
            const qsizetype index = skins.indexOf(dialog.textValue());
            return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
        };
    if (!services_.OpenFolder)
        services_.OpenFolder = [](const QString& folder, const QString& file) { ShowInFileManager(folder, file); };
    if (!services_.ChooseFolder)
        services_.ChooseFolder = [this](const QString& caption, const QString& start) -> std::optional<QString> {
            const QString folder = QFileDialog::getExistingDirectory(this, caption, start,
                                                                     FileDialogOptions() | QFileDialog::ShowDirsOnly);
            return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
        };
    if (!services_.ChooseArchive)
        services_.ChooseArchive = [this](const QString& start) -> std::optional<QString> {
            const QString file = QFileDialog::getOpenFileName(
                this, tr("Archive of Skins to Convert"), start,
                FileType(tr("Skin archives (*.zip *.lzh *.lha)"), "*.zip *.lzh *.lha"), nullptr, FileDialogOptions());
            return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
        };
    if (!services_.Settings) services_.Settings = std::make_shared<QSettings>();
    LiveReload->setChecked(services_.Settings->value(kLiveReloadKey, true).toBool());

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

void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName("Form1Client");
    setCentralWidget(client);
    // Group frames run through the middle of their captions, and check boxes
    // keep a small box, so that texts fit the places designed for them. A
    // style sheet stops the window's font from reaching the controls, so it
    // names the font itself.
    const QFont font = WindowFont();
    client->setStyleSheet(QString("* { font-family: \"%1\"; font-size: %2px; }"
                                  "QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                                  "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0px 1px; }"
                                  "QCheckBox { spacing: 4px; }"
                                  "QCheckBox::indicator { width: 13px; height: 13px; }")
                              .arg(QFontInfo(font).family())
                              .arg(font.pixelSize()));

    // Each place is the designed one, moved down by the lines of text above
    // it and grown by those it holds (see TLineGrid). The left column holds
    // 25 lines: the field panel's 15 (with its caption, two rows of boxes, ten
    // rows of values and the two of the options), then three groups of a
    // caption and their boxes; the list and the tabs run as deep.
    const TLineGrid lines{QFontMetrics(font)};
    ListBox1 = Placed(new QListWidget(client), "ListBox1", lines.Place({8, 8, 105, 297}, 0, 15));
    ListBox1->setItemDelegate(new TRowHeightDelegate(std::max(TLineGrid::kDesignedLine, lines.LineHeight()), ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->viewport()->installEventFilter(this);

    // The field panel.
    GroupBox1 =
        Placed(new QGroupBox(tr("Field settings"), client), "GroupBox1", lines.Place({120, 4, 201, 301}, 0, 15));
    CheckBox1 = NewCheckBox(GroupBox1, "CheckBox1", tr("Show image"), lines.Place({16, 16, 81, 17}, 1, 1), true);
    CheckBox2 = NewCheckBox(GroupBox1, "CheckBox2", tr("Show caption"), lines.Place({100, 16, 93, 17}, 1, 1), false);
    CheckBox8 = NewCheckBox(GroupBox1, "CheckBox8", tr("Push button"), lines.Place({16, 32, 85, 17}, 2, 1), false);
    Label1 = NewLabel(GroupBox1, "Label1", "Image=", lines.At(8, 50, 3));
    StaticText2 = NewStaticText(GroupBox1, "StaticText2", lines.Place({48, 50, 145, 11}, 3, 1));
    KeepAfter(StaticText2, Label1, {48, 50, 145, 11});
    Label2 = NewLabel(GroupBox1, "Label2", "ToolTip=", lines.At(8, 65, 4));
    StaticText1 = NewStaticText(GroupBox1, "StaticText1", lines.Place({56, 66, 125, 15}, 4, 1));
    KeepAfter(StaticText1, Label2, {56, 66, 125, 15});
    Label11 = NewLabel(GroupBox1, "Label11", "Caption=", lines.At(8, 80, 5));
    Label3 = NewLabel(GroupBox1, "Label3", "X=", lines.At(8, 94, 6));
    Label4 = NewLabel(GroupBox1, "Label4", "Y=", lines.At(72, 94, 6));
    Label5 = NewLabel(GroupBox1, "Label5", "Width=", lines.At(8, 109, 7));
    Label6 = NewLabel(GroupBox1, "Label6", "Height=", lines.At(72, 109, 7));
    Label8 = NewLabel(GroupBox1, "Label8", "FontFace=", lines.At(8, 122, 8));
    Label7 = NewLabel(GroupBox1, "Label7", "FontSize=", lines.At(8, 136, 9));
    Label9 = NewLabel(GroupBox1, "Label9", "FontColor=", lines.At(8, 151, 10));
    Shape1 = Placed(new TShape(GroupBox1), "Shape1", lines.Place({152, 150, 37, 13}, 10, 1));
    Label10 = NewLabel(GroupBox1, "Label10", "ShadowColor=", lines.At(8, 165, 11));
    Shape2 = Placed(new TShape(GroupBox1), "Shape2", lines.Place({152, 164, 37, 13}, 11, 1));
    Label12 = NewLabel(GroupBox1, "Label12", "FontCharSet=", lines.At(8, 180, 12));
    MemoOptions =
        Placed(new QPlainTextEdit("Options=", GroupBox1), "MemoOptions", lines.Place({8, 194, 181, 25}, 13, 2));
    MemoOptions->setFrameShape(QFrame::NoFrame);
    MemoOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoOptions->setBackgroundRole(QPalette::Window);
    MemoOptions->viewport()->setBackgroundRole(QPalette::Window);
    MemoOptions->document()->setDocumentMargin(0);
    // A file dropped on the memo is a skin to open, not text to insert.
    MemoOptions->setAcceptDrops(false);
    MemoOptions->viewport()->setAcceptDrops(false);
    SmallImage =
        Placed(new TImageView(TImageFit::ShrinkToFit, GroupBox1), "SmallImage", lines.Place({8, 224, 181, 69}, 15, 0));

    GroupBox3 = Placed(new QGroupBox(tr("Settings"), client), "GroupBox3", lines.Place({8, 308, 313, 57}, 15, 3));
    CheckBox7 = NewCheckBox(GroupBox3, "CheckBox7", tr("Alpha channel of the Window image first"),
                            lines.Place({12, 16, 217, 17}, 1, 1), true);
    CheckBox6 = NewCheckBox(GroupBox3, "CheckBox6", tr("Save as PNG"), lines.Place({12, 36, 133, 17}, 2, 1), true);

    GroupBox2 =
        Placed(new QGroupBox(tr("Display settings"), client), "GroupBox2", lines.Place({8, 368, 313, 69}, 18, 4));
    CheckBox3 = NewCheckBox(GroupBox2, "CheckBox3", tr("Show bar images"), lines.Place({12, 16, 165, 17}, 1, 1), false);
    CheckBox4 =
        NewCheckBox(GroupBox2, "CheckBox4", tr("Show the analyzer image"), lines.Place({12, 32, 169, 17}, 2, 1), false);
    CheckBox10 =
        NewCheckBox(GroupBox2, "CheckBox10", tr("Show all captions"), lines.Place({12, 48, 173, 17}, 3, 1), false);

    // Shown greyed: nothing reads them.
    GroupBox4 =
        Placed(new QGroupBox(tr("Conversion settings"), client), "GroupBox4", lines.Place({8, 440, 313, 57}, 22, 3));
    CheckBox5 = NewCheckBox(GroupBox4, "CheckBox5", tr("Make AllRepeat a loop"), lines.Place({12, 16, 145, 17}, 1, 1),
                            false, false);
    CheckBox9 = NewCheckBox(GroupBox4, "CheckBox9", tr("Play first where Play and Suspend overlap"),
                            lines.Place({12, 36, 237, 17}, 2, 1), false, false);

    // One scroll box inside the tab control shows whichever picture the
    // chosen tab makes visible; the tab pages themselves stay empty. Below
    // the line of the tabs, it runs as deep as the tab control.
    Tab1 = Placed(new QTabWidget(client), "Tab1", lines.Place({328, 8, 405, 489}, 0, 25));
    for (const char* state : {"Normal", "Pressed", "Inactive"})
        Tab1->addTab(new QWidget, state);
    ScrollBox1 = Placed(new QScrollArea(Tab1), "ScrollBox1", lines.Place({4, 24, 397, 461}, 1, 24));
    ScrollBox1->setWidgetResizable(false);
    auto* pictures = new QWidget;
    pictures->setObjectName("ScrollBox1Pictures");
    ScrollBox1->setWidget(pictures);
    ScrollBox1->raise();
    ScrollBox1->viewport()->installEventFilter(this);
    Image1 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image1", {0, 0, 210, 210});
    Image2 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image2", {0, 0, 220, 220});
    Image3 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image3", {0, 0, 200, 200});
}

void TForm1::CreateMenus()
{
    F1 = menuBar()->addMenu(tr("&File"));
    F1->setObjectName("F1");
    O1 = F1->addAction(tr("&Open..."));
    O1->setObjectName("O1");
    O1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    RecentMenu = F1->addMenu(tr("Open &Recent"));
    RecentMenu->setObjectName("RecentMenu");
    ClearRecent = new QAction(tr("&Clear Menu"), this);
    ClearRecent->setObjectName("ClearRecent");
    S1 = F1->addAction(tr("&Save..."));
    S1->setObjectName("S1");
    S1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    F1->addSeparator();
    BatchConvert = F1->addAction(tr("Convert a &Batch..."));
    BatchConvert->setObjectName("BatchConvert");
    BatchConvert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    F1->addSeparator();
    OpenOutputFolder = F1->addAction(tr("Open Output &Folder"));
    OpenOutputFolder->setObjectName("OpenOutputFolder");
    F1->addSeparator();
    Exit = F1->addAction(tr("E&xit"));
    Exit->setObjectName("Exit");
    Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Exit->setMenuRole(QAction::QuitRole);

    ViewMenu = menuBar()->addMenu(tr("&View"));
    ViewMenu->setObjectName("ViewMenu");
    ZoomIn = ViewMenu->addAction(tr("Zoom &In"));
    ZoomIn->setObjectName("ZoomIn");
    // "=" is "+" without Shift on most keyboards; both enlarge.
    ZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    ZoomOut = ViewMenu->addAction(tr("Zoom &Out"));
    ZoomOut->setObjectName("ZoomOut");
    ZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ActualSize = ViewMenu->addAction(tr("&Actual Size"));
    ActualSize->setObjectName("ActualSize");
    ActualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    ZoomMenu = ViewMenu->addMenu(tr("&Zoom"));
    ZoomMenu->setObjectName("ZoomMenu");
    auto* factors = new QActionGroup(this);
    for (int factor = 1; factor <= TImageView::kMaxZoom; ++factor) {
        QAction* action = ZoomMenu->addAction(tr("%1×").arg(factor));
        action->setObjectName(QString("Zoom%1").arg(factor));
        action->setCheckable(true);
        action->setChecked(factor == 1);
        factors->addAction(action);
        ZoomFactors.push_back(action);
    }
    ViewMenu->addSeparator();
    ShowReport = ViewMenu->addAction(tr("Conversion &Report"));
    ShowReport->setObjectName("ShowReport");
    ViewMenu->addSeparator();
    LiveReload = ViewMenu->addAction(tr("Reload on &Changes"));
    LiveReload->setObjectName("LiveReload");
    LiveReload->setCheckable(true);
    LiveReload->setToolTip(tr("Open the skin again when its files change on disk"));

    // The state tabs from anywhere in the window, as in tabbed windows.
    NextTab = new QAction(this);
    NextTab->setObjectName("NextTab");
    NextTab->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    PreviousTab = new QAction(this);
    PreviousTab->setObjectName("PreviousTab");
    PreviousTab->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                               QKeySequence(Qt::CTRL | Qt::Key_Backtab),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    addActions({NextTab, PreviousTab});

    AboutA1 = new QAction(tr("&About"), this);
    AboutA1->setObjectName("AboutA1");
    menuBar()->addAction(AboutA1);
}

void TForm1::CreateStatusBar()
{
    // What a save wrote and what the report noticed, out of the designed
    // area, so the controls keep their places.
    StatusText = new QLabel(this);
    StatusText->setObjectName("StatusText");
    StatusText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusText, 1);

    OpenFolderButton = new QToolButton(this);
    OpenFolderButton->setObjectName("OpenFolderButton");
    OpenFolderButton->setText(tr("Open output folder"));
    OpenFolderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    OpenFolderButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OpenFolderButton->setAutoRaise(true);
    OpenFolderButton->hide();
    statusBar()->addPermanentWidget(OpenFolderButton);

    ReportButton = new QToolButton(this);
    ReportButton->setObjectName("ReportButton");
    ReportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ReportButton->setAutoRaise(true);
    ReportButton->setToolTip(tr("Show the conversion report"));
    ReportButton->setAccessibleDescription(tr("Shows the conversion report"));
    ReportButton->hide();
    statusBar()->addPermanentWidget(ReportButton);
}

void TForm1::CreateDialogs()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setOptions(FileDialogOptions());
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({FileType(tr("Ombrix skin setting files (*.ini)"), "*.ini"),
                                 FileType(tr("Skin archives (*.zip *.lzh *.lha)"), "*.zip *.lzh *.lha"),
                                 FileType(tr("All files (*.*)"), "*")});

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName("SaveDialog1");
    SaveDialog1->setOptions(FileDialogOptions());
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix("ssf");
    SaveDialog1->setNameFilters(
        {FileType(tr("Tavrin skin setting files (*.ssf)"), "*.ssf"), FileType(tr("All files (*.*)"), "*")});
}

void TForm1::FormCreate()
{
    const QRect tab = Tab1->geometry();
    const QSize client(tab.left() + tab.width() + 10, tab.top() + tab.height() + 10);
    centralWidget()->setMinimumSize(client);
    centralWidget()->resize(client);
    TAnchors::ToAllSides(Tab1);
    TAnchors::ToAllSides(ScrollBox1);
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
    connect(O1, &QAction::triggered, this, &TForm1::O1Click);
    connect(S1, &QAction::triggered, this, &TForm1::S1Click);
    connect(AboutA1, &QAction::triggered, this, &TForm1::AboutA1Click);
    connect(Exit, &QAction::triggered, this, &QWidget::close);
    connect(NextTab, &QAction::triggered, this,
            [this] { Tab1->setCurrentIndex((Tab1->currentIndex() + 1) % Tab1->count()); });
    connect(PreviousTab, &QAction::triggered, this,
            [this] { Tab1->setCurrentIndex((Tab1->currentIndex() + Tab1->count() - 1) % Tab1->count()); });
    connect(RecentMenu, &QMenu::aboutToShow, this, &TForm1::RefreshRecentMenu);
    connect(ClearRecent, &QAction::triggered, this, [this] {
        services_.Settings->remove(kRecentKey);
        RefreshRecentMenu();
    });
    connect(OpenOutputFolder, &QAction::triggered, this, &TForm1::OpenOutputFolderClick);
    connect(OpenFolderButton, &QToolButton::clicked, this, &TForm1::OpenOutputFolderClick);
    connect(ZoomIn, &QAction::triggered, this, [this] { SetZoom(zoom_ + 1); });
    connect(ZoomOut, &QAction::triggered, this, [this] { SetZoom(zoom_ - 1); });
    connect(ActualSize, &QAction::triggered, this, [this] { SetZoom(1); });
    for (std::size_t i = 0; i < ZoomFactors.size(); ++i)
        connect(ZoomFactors[i], &QAction::triggered, this, [this, i] { SetZoom(static_cast<int>(i) + 1); });
    connect(ShowReport, &QAction::triggered, this, &TForm1::ShowReportClick);
    connect(ReportButton, &QToolButton::clicked, this, &TForm1::ShowReportClick);
    connect(BatchConvert, &QAction::triggered, this, &TForm1::BatchConvertClick);
    connect(LiveReload, &QAction::toggled, this, &TForm1::SetLiveReload);
    connect(watcher_, &TSkinWatcher::Changed, this, &TForm1::SkinChanged);
    connect(reloadRetry_, &QTimer::timeout, this, &TForm1::SkinChanged);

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
    connect(box, &QCheckBox::clicked, this, [this, action, elementBox](bool ticked) {
        Run([this, action, ticked, elementBox] {
            (session_.*action)(ticked);
            if (elementBox) NoteElementBoxes();
        });
    });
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
    rewriteOptions_ = true;
    rowChosen_ = true;
    Run([this, row] { session_.ListBox1Click(row); });
}

void TForm1::O1Click()
{
    if (busy_) return;
    const std::optional<QString> chosen = services_.ChooseOpenFile(openFileName_);
    if (!chosen) return;
    openFileName_ = *chosen;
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
            if (purpose == TOpenPurpose::Open) {
                savedFile_.clear();
                statusNote_.clear();
            }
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
    openPath_ = recentPath;
    openSkinName_ = skinName;
    reloadError_.clear();
    if (purpose == TOpenPurpose::Open) {
        rowChosen_ = false;
        userBoxes_.clear();
        statusNote_.clear();
    } else {
        // As the user left it: the element boxes set, the analyzers the box
        // shows, and the row chosen with what the field panel said of it.
        RestoreElementBoxes();
        if (session_.CheckBox4) session_.CheckBox4Click(true);
        if (rowChosen_ && row >= 0 && row < session_.Document.ElementCount()) {
            rewriteOptions_ = true;
            session_.ListBox1Click(row);
        }
        statusNote_ = tr("Reloaded %1").arg(QFileInfo(recentPath).fileName());
    }
    WatchOpenSkin();
    Opened(recentPath);
}

void TForm1::FailedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose)
{
    // A skin that failed to open has no row of its own to act on: the boxes
    // change nothing until the user picks one.
    if (purpose == TOpenPurpose::Open) {
        session_.ItemIndex = -1;
        rowChosen_ = false;
        userBoxes_.clear();
    }
    // What was read of it is watched with what was open, so that the next
    // change to either opens it again; the pictures stay the last good ones.
    const TSkinWatcher::TFind watched = watcher_->Finder();
    openPath_ = recentPath;
    openSkinName_ = skinName;
    WatchOpenSkin(watched);
}

bool TForm1::ReportReloadFailure(const std::exception& failure)
{
    statusNote_ = tr("Could not reload %1").arg(QFileInfo(openPath_).fileName());
    // An editor that saves the same mistake again is told once.
    const QString text = Utf8ToQString(ErrorReportText(failure.what()));
    const bool repeated = text == reloadError_;
    reloadError_ = text;
    return !repeated;
}

void TForm1::SkinChanged()
{
    if (openPath_.isEmpty() || !LiveReload->isChecked()) return;
    // Not under a dialog or another command: the change waits for them.
    if (busy_ || QApplication::activeModalWidget()) {
        reloadRetry_->start();
        return;
    }
    OpenSource(openPath_, openSkinName_, TOpenPurpose::Reload);
}

void TForm1::WatchOpenSkin(const TSkinWatcher::TFind& alsoWatched)
{
    if (!LiveReload->isChecked()) {
        watcher_->Watch(TSkinWatcher::TFind());
        return;
    }
    // The files as the skin's names find them at each look, so that an image
    // that comes back in another letter case is seen.
    watcher_->Watch([alsoWatched, find = session_.Document.SourceFileFinder(), openPath = openPath_] {
        QStringList files = alsoWatched ? alsoWatched() : QStringList();
        for (const std::filesystem::path& file : find())
            files << PathToQString(file);
        if (!openPath.isEmpty()) files << openPath;
        return files;
    });
}

void TForm1::SetLiveReload(bool on)
{
    services_.Settings->setValue(kLiveReloadKey, on);
    if (LiveReload->isChecked() != on) LiveReload->setChecked(on);
    if (!busy_) WatchOpenSkin();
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
    QStringList recent = services_.Settings->value(kRecentKey).toStringList();
    const QString path = QDir::cleanPath(QFileInfo(recentPath).absoluteFilePath());
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecent)
        recent.removeLast();
    services_.Settings->setValue(kRecentKey, recent);
    RefreshRecentMenu();
}

QStringList TForm1::RecentSkins() const
{
    QStringList recent;
    for (const QString& path : services_.Settings->value(kRecentKey).toStringList())
        if (QFileInfo(path).isFile() && recent.size() < kMaxRecent) recent << path;
    return recent;
}

void TForm1::RefreshRecentMenu()
{
    // Skins that are gone leave the list for good.
    const QStringList recent = RecentSkins();
    if (recent != services_.Settings->value(kRecentKey).toStringList()) {
        if (recent.isEmpty())
            services_.Settings->remove(kRecentKey);
        else
            services_.Settings->setValue(kRecentKey, recent);
    }
    RecentMenu->clear();
    const QFontMetrics metrics(RecentMenu->font());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QString shown = metrics.elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 480);
        shown.replace('&', "&&");
        QAction* action = RecentMenu->addAction(i < 9 ? QString("&%1 %2").arg(i + 1).arg(shown) : shown);
        action->setData(path);
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenSkinFile(path); });
    }
    RecentMenu->addSeparator();
    RecentMenu->addAction(ClearRecent);
    ClearRecent->setEnabled(!recent.isEmpty());
    RecentMenu->setEnabled(!busy_ && !recent.isEmpty());
}

void TForm1::OpenOutputFolderClick()
{
    if (busy_) return;
    const QString folder = services_.Settings->value(kOutputFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        // The target skin saved last is selected while it is still there.
        const QString file = services_.Settings->value(kOutputFileKey).toString();
        services_.OpenFolder(folder, !file.isEmpty() && QFileInfo(QDir(folder), file).isFile() ? file : QString());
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
}

void TForm1::ShowReportClick()
{
    if (busy_) return;
    if (!reportWindow_) {
        reportWindow_ = new TReportWindow(this);
        connect(reportWindow_, &TReportWindow::NoteChosen, this, &TForm1::ChooseNote);
        reportWindow_->ShowReport(session_.Document.Report.Items(), shownSkinOpen_);
        shownReport_ = session_.Document.Report.Items();
        PlaceReportWindow();
    }
    reportWindow_->show();
    reportWindow_->raise();
    reportWindow_->activateWindow();
}

void TForm1::PlaceReportWindow()
{
    // Beside the window, right or else left, where the screen has room; never
    // off the screen, over the window only where nothing else fits.
    const QRect main = frameGeometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(main.topLeft(), reportWindow_->size());
    // The frame the desktop adds, as the main window's has it.
    const QSize frame = main.size() - size();
    const QSize outer = reportWindow_->size() + frame;
    constexpr int kGap = 8;
    QPoint place(main.right() + 1 + kGap, main.top());
    if (place.x() + outer.width() - 1 > room.right()) place.setX(main.left() - kGap - outer.width());
    if (place.x() < room.left()) place.setX(room.right() - outer.width() + 1);
    place.setX(std::max(place.x(), room.left()));
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - outer.height() + 1)));
    reportWindow_->move(place);
}

void TForm1::ChooseNote(int index)
{
    if (busy_) return;
    const std::vector<TReportItem>& items = session_.Document.Report.Items();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    const int row = ReportItemRow(session_.Document, items[static_cast<std::size_t>(index)]);
    if (row < 0) return;
    // As if the user had chosen the row: the field panel shows the element.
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
        // The dialog offers the name last chosen until the next open.
        session_.SaveFileName = QStringToPath(*chosen);
        savedFile_.clear();
        statusNote_.clear();
        RunInBackground([this, path = session_.SaveFileName] { session_.WriteTargetSkin(path); },
                        [this, saved = QFileInfo(*chosen)] {
                            savedFile_ = saved.fileName();
                            statusNote_ = tr("Saved %1").arg(savedFile_);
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
    }
    batchWindow_->show();
    batchWindow_->raise();
    batchWindow_->activateWindow();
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

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) return;
    event->acceptProposedAction();
    // The first item of a drop only; anything but a skin file, an archive
    // or a folder is ignored.
    const QString path = urls.first().toLocalFile();
    if (busy_ || path.isEmpty() || !IsDroppedSkin(path)) return;
    if (IsSkinFileName(path)) {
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

void TForm1::RefreshCommands()
{
    const bool idle = !busy_;
    for (QAction* command : {O1, S1, BatchConvert, ActualSize, ShowReport, AboutA1, LiveReload})
        command->setEnabled(idle);
    ZoomMenu->setEnabled(idle);
    ZoomIn->setEnabled(idle && zoom_ < TImageView::kMaxZoom);
    ZoomOut->setEnabled(idle && zoom_ > 1);
    RecentMenu->setEnabled(idle && !RecentSkins().isEmpty());
    const QString folder = services_.Settings->value(kOutputFolderKey).toString();
    OpenOutputFolder->setEnabled(idle && !folder.isEmpty() && QFileInfo(folder).isDir());
    // The controls that act on the session; the pictures stay and scroll.
    for (QWidget* control : std::initializer_list<QWidget*>{ListBox1, GroupBox1, GroupBox2, GroupBox3, GroupBox4,
                                                            Tab1->tabBar(), OpenFolderButton, ReportButton})
        control->setEnabled(idle);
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
    KeepRightOf(Label4, Label3, 72);
    KeepRightOf(Label6, Label5, 72);
    KeepRightOf(Shape1, Label9, 152);
    KeepRightOf(Shape2, Label10, 152);
    // What the user typed into the memo stays until a selection rewrites it.
    if (rewriteOptions_ || p.OptionsText != shownOptions_) {
        MemoOptions->setPlainText(AnsiToQString(p.OptionsText));
        shownOptions_ = p.OptionsText;
    }
    rewriteOptions_ = false;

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
    const QString folder = services_.Settings->value(kOutputFolderKey).toString();
    const bool folderThere = !folder.isEmpty() && QFileInfo(folder).isDir();
    OpenOutputFolder->setToolTip(QDir::toNativeSeparators(folder));
    // The newest news wins.
    StatusText->setText(statusNote_);
    OpenFolderButton->setVisible(!savedFile_.isEmpty() && folderThere);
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
