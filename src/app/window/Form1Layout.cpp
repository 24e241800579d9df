#include "app/window/Form1Layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include "app/window/AppFont.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/DesktopServices.h"
#include "app/window/LineGrid.h"
#include "app/window/QtConversions.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "app/window/TShape.h"
#include "session/SkinSession.h"

namespace o2t {

namespace {

// The form as designed for a face whose lines are 12 pixels high. The left
// column holds 25 lines: the field panel's 15 (with its caption, two rows of
// boxes, ten rows of values and the two of the options), then three groups
// of a caption and their boxes; the list and the tabs run as deep.
// clang-format off
const std::vector<TDesignedPlace> kPlaces = {
    // name           left  top width height  above held
    {"ListBox1",     {  8,   8, 105, 297},  0, 15},
    {"GroupBox1",    {120,   4, 201, 301},  0, 15},
    {"CheckBox1",    { 16,  16,  81,  17},  1,  1},
    {"CheckBox2",    {100,  16,  93,  17},  1,  1},
    {"CheckBox8",    { 16,  32,  85,  17},  2,  1},
    {"Label1",       {  8,  50,   0,   0},  3,  1},
    {"StaticText2",  { 48,  50, 145,  11},  3,  1},
    {"Label2",       {  8,  65,   0,   0},  4,  1},
    {"StaticText1",  { 56,  66, 125,  15},  4,  1},
    {"Label11",      {  8,  80,   0,   0},  5,  1},
    {"Label3",       {  8,  94,   0,   0},  6,  1},
    {"Label4",       { 72,  94,   0,   0},  6,  1},
    {"Label5",       {  8, 109,   0,   0},  7,  1},
    {"Label6",       { 72, 109,   0,   0},  7,  1},
    {"Label8",       {  8, 122,   0,   0},  8,  1},
    {"Label7",       {  8, 136,   0,   0},  9,  1},
    {"Label9",       {  8, 151,   0,   0}, 10,  1},
    {"Shape1",       {152, 150,  37,  13}, 10,  1},
    {"Label10",      {  8, 165,   0,   0}, 11,  1},
    {"Shape2",       {152, 164,  37,  13}, 11,  1},
    {"Label12",      {  8, 180,   0,   0}, 12,  1},
    {"MemoOptions",  {  8, 194, 181,  25}, 13,  2},
    {"SmallImage",   {  8, 224, 181,  69}, 15,  0},
    {"GroupBox3",    {  8, 308, 313,  57}, 15,  3},
    {"CheckBox7",    { 12,  16, 217,  17},  1,  1},
    {"CheckBox6",    { 12,  36, 133,  17},  2,  1},
    {"GroupBox2",    {  8, 368, 313,  69}, 18,  4},
    {"CheckBox3",    { 12,  16, 165,  17},  1,  1},
    {"CheckBox4",    { 12,  32, 169,  17},  2,  1},
    {"CheckBox10",   { 12,  48, 173,  17},  3,  1},
    {"GroupBox4",    {  8, 440, 313,  57}, 22,  3},
    {"CheckBox5",    { 12,  16, 145,  17},  1,  1},
    {"CheckBox9",    { 12,  36, 237,  17},  2,  1},
    {"Tab1",         {328,   8, 405, 489},  0, 25},
    {"ScrollBox1",   {  4,  24, 397, 461},  1, 24},
    {"Image1",       {  0,   0, 210, 210},  0,  0},
    {"Image2",       {  0,   0, 220, 220},  0,  0},
    {"Image3",       {  0,   0, 200, 200},  0,  0},
};
// clang-format on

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

// A box that follows another on its row starts after the other's text,
// as far right as its group allows, and shows as much of its own as fits.
void KeepBeside(QCheckBox* follower, const QCheckBox* leader)
{
    // After the leader's text, a small gap where the row has room for it.
    constexpr int kGap = 4;
    const int room = follower->parentWidget()->width() - 2;
    const int textEnd = leader->x() + leader->sizeHint().width();
    const int wanted = std::max(textEnd, std::min(textEnd + kGap, room - follower->sizeHint().width()));
    const int left = std::max(follower->x(), wanted);
    follower->setGeometry(left, follower->y(),
                          std::max(0, std::min(std::max(follower->width(), follower->sizeHint().width()), room - left)),
                          follower->height());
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

// A text that goes on the text before it ("Image=" and its path) starts
// right after it where the face runs wider, and keeps its right edge.
void KeepAfter(QWidget* follower, const QWidget* text, QRect designed)
{
    const int left = std::max(designed.left(), text->geometry().right() + 2);
    follower->setGeometry(left, follower->y(), designed.right() + 1 - left, follower->height());
}

QRect Place(const TLineGrid& lines, const char* name)
{
    const TDesignedPlace& place = Form1Place(name);
    return lines.Place(place.Designed, place.Above, place.Held);
}

QPoint At(const TLineGrid& lines, const char* name)
{
    const TDesignedPlace& place = Form1Place(name);
    return lines.At(place.Designed.left(), place.Designed.top(), place.Above);
}

} // namespace

const std::vector<TDesignedPlace>& Form1Places()
{
    return kPlaces;
}

const TDesignedPlace& Form1Place(std::string_view name)
{
    const auto place =
        std::find_if(kPlaces.begin(), kPlaces.end(), [name](const TDesignedPlace& p) { return p.Name == name; });
    if (place == kPlaces.end()) throw std::out_of_range("no designed place for " + std::string(name));
    return *place;
}

void SetLabel(QLabel* label, const AnsiString& text)
{
    label->setText(AnsiToQString(text));
    label->adjustSize();
}

void KeepRightOf(QWidget* follower, const QWidget* text, int designedLeft)
{
    constexpr int kGap = 4;
    const int widest = follower->parentWidget()->width() - follower->width() - 2;
    follower->move(std::max(designedLeft, std::min(text->geometry().right() + 1 + kGap, widest)), follower->y());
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
                                  "QCheckBox::indicator { width: 13px; height: 13px; }"
                                  // The list and the preview are where the keyboard lands
                                  // most: their frame shows the focus, in the same room.
                                  "QListWidget#ListBox1, QScrollArea#ScrollBox1 {"
                                  " border: 1px solid palette(mid); padding: 1px; }"
                                  "QListWidget#ListBox1:focus, QScrollArea#ScrollBox1:focus {"
                                  " border: 2px solid palette(highlight); padding: 0px; }")
                              .arg(QFontInfo(font).family())
                              .arg(font.pixelSize()));

    // Each place is the designed one, moved down by the lines of text above
    // it and grown by those it holds (see TLineGrid).
    const TLineGrid lines{QFontMetrics(font)};
    ListBox1 = Placed(new QListWidget(client), "ListBox1", Place(lines, "ListBox1"));
    ListBox1->setItemDelegate(new TRowHeightDelegate(std::max(TLineGrid::kDesignedLine, lines.LineHeight()), ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->viewport()->installEventFilter(this);

    // The field panel. The boxes the session holds start as it holds them:
    // their start values are written there once.
    GroupBox1 = Placed(new QGroupBox(tr("Field settings"), client), "GroupBox1", Place(lines, "GroupBox1"));
    CheckBox1 = NewCheckBox(GroupBox1, "CheckBox1", tr("Show image"), Place(lines, "CheckBox1"), session_.CheckBox1);
    CheckBox2 = NewCheckBox(GroupBox1, "CheckBox2", tr("Show caption"), Place(lines, "CheckBox2"), session_.CheckBox2);
    CheckBox8 = NewCheckBox(GroupBox1, "CheckBox8", tr("Push button"), Place(lines, "CheckBox8"), session_.CheckBox8);
    // Two boxes share the first row: a first caption that runs wider than
    // designed moves the second along, never under it.
    KeepBeside(CheckBox2, CheckBox1);
    Label1 = NewLabel(GroupBox1, "Label1", "Image=", At(lines, "Label1"));
    StaticText2 = NewStaticText(GroupBox1, "StaticText2", Place(lines, "StaticText2"));
    KeepAfter(StaticText2, Label1, Form1Place("StaticText2").Designed);
    Label2 = NewLabel(GroupBox1, "Label2", "ToolTip=", At(lines, "Label2"));
    StaticText1 = NewStaticText(GroupBox1, "StaticText1", Place(lines, "StaticText1"));
    KeepAfter(StaticText1, Label2, Form1Place("StaticText1").Designed);
    Label11 = NewLabel(GroupBox1, "Label11", "Caption=", At(lines, "Label11"));
    Label3 = NewLabel(GroupBox1, "Label3", "X=", At(lines, "Label3"));
    Label4 = NewLabel(GroupBox1, "Label4", "Y=", At(lines, "Label4"));
    Label5 = NewLabel(GroupBox1, "Label5", "Width=", At(lines, "Label5"));
    Label6 = NewLabel(GroupBox1, "Label6", "Height=", At(lines, "Label6"));
    Label8 = NewLabel(GroupBox1, "Label8", "FontFace=", At(lines, "Label8"));
    Label7 = NewLabel(GroupBox1, "Label7", "FontSize=", At(lines, "Label7"));
    Label9 = NewLabel(GroupBox1, "Label9", "FontColor=", At(lines, "Label9"));
    Shape1 = Placed(new TShape(GroupBox1), "Shape1", Place(lines, "Shape1"));
    Label10 = NewLabel(GroupBox1, "Label10", "ShadowColor=", At(lines, "Label10"));
    Shape2 = Placed(new TShape(GroupBox1), "Shape2", Place(lines, "Shape2"));
    Label12 = NewLabel(GroupBox1, "Label12", "FontCharSet=", At(lines, "Label12"));
    MemoOptions = Placed(new QPlainTextEdit("Options=", GroupBox1), "MemoOptions", Place(lines, "MemoOptions"));
    // It shows the element's words; nothing typed there would be used.
    MemoOptions->setReadOnly(true);
    MemoOptions->setFrameShape(QFrame::NoFrame);
    MemoOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoOptions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoOptions->setBackgroundRole(QPalette::Window);
    MemoOptions->viewport()->setBackgroundRole(QPalette::Window);
    MemoOptions->document()->setDocumentMargin(0);
    // A file dropped on the memo is a skin to open, not text to insert.
    MemoOptions->setAcceptDrops(false);
    MemoOptions->viewport()->setAcceptDrops(false);
    SmallImage = Placed(new TImageView(TImageFit::ShrinkToFit, GroupBox1), "SmallImage", Place(lines, "SmallImage"));

    GroupBox3 = Placed(new QGroupBox(tr("Settings"), client), "GroupBox3", Place(lines, "GroupBox3"));
    CheckBox7 = NewCheckBox(GroupBox3, "CheckBox7", tr("Alpha channel of the Window image first"),
                            Place(lines, "CheckBox7"), session_.CheckBox7);
    CheckBox6 = NewCheckBox(GroupBox3, "CheckBox6", tr("Save as PNG"), Place(lines, "CheckBox6"), session_.CheckBox6);

    GroupBox2 = Placed(new QGroupBox(tr("Display settings"), client), "GroupBox2", Place(lines, "GroupBox2"));
    CheckBox3 =
        NewCheckBox(GroupBox2, "CheckBox3", tr("Show bar images"), Place(lines, "CheckBox3"), session_.CheckBox3);
    CheckBox4 = NewCheckBox(GroupBox2, "CheckBox4", tr("Show the analyzer image"), Place(lines, "CheckBox4"),
                            session_.CheckBox4);
    CheckBox10 =
        NewCheckBox(GroupBox2, "CheckBox10", tr("Show all captions"), Place(lines, "CheckBox10"), session_.CheckBox10);

    // Shown greyed: nothing reads them.
    GroupBox4 = Placed(new QGroupBox(tr("Conversion settings"), client), "GroupBox4", Place(lines, "GroupBox4"));
    CheckBox5 =
        NewCheckBox(GroupBox4, "CheckBox5", tr("Make AllRepeat a loop"), Place(lines, "CheckBox5"), false, false);
    CheckBox9 = NewCheckBox(GroupBox4, "CheckBox9", tr("Play first where Play and Suspend overlap"),
                            Place(lines, "CheckBox9"), false, false);

    // One scroll box inside the tab control shows whichever picture the
    // chosen tab makes visible; the tab pages themselves stay empty. Below
    // the line of the tabs, it runs as deep as the tab control.
    Tab1 = Placed(new QTabWidget(client), "Tab1", Place(lines, "Tab1"));
    for (const char* state : {"Normal", "Pressed", "Inactive"})
        Tab1->addTab(new QWidget, state);
    ScrollBox1 = Placed(new QScrollArea(Tab1), "ScrollBox1", Place(lines, "ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    auto* pictures = new QWidget;
    pictures->setObjectName("ScrollBox1Pictures");
    ScrollBox1->setWidget(pictures);
    ScrollBox1->raise();
    ScrollBox1->viewport()->installEventFilter(this);
    Image1 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image1", Place(lines, "Image1"));
    Image2 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image2", Place(lines, "Image2"));
    Image3 = Placed(new TImageView(TImageFit::ActualSize, pictures), "Image3", Place(lines, "Image3"));
    // A click on an element selects its row.
    for (TImageView* view : {Image1, Image2, Image3})
        view->installEventFilter(this);
}

void TForm1::CreateStatusBar()
{
    // What a save wrote and what the report noticed, out of the designed
    // area, so the controls keep their places.
    // A warning (a skin with nothing in it) has its sign before the text.
    StatusIcon = new QLabel(this);
    StatusIcon->setObjectName("StatusIcon");
    const int side = StatusIcon->fontMetrics().height();
    StatusIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    StatusIcon->hide();
    statusBar()->addWidget(StatusIcon);
    StatusText = new QLabel(this);
    StatusText->setObjectName("StatusText");
    StatusText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusText, 1);

    ZoomText = new QLabel(this);
    ZoomText->setObjectName("ZoomText");
    ZoomText->setTextFormat(Qt::PlainText);
    ZoomText->setToolTip(tr("The preview's enlargement"));
    statusBar()->addPermanentWidget(ZoomText);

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
    OpenDialog1->setNameFilters(
        {FileType(tr("Ombrix skin setting files (%1)").arg(SkinFilePatterns()), SkinFilePatterns()),
         FileType(tr("Skin archives (%1)").arg(SkinArchivePatterns()), SkinArchivePatterns()),
         FileType(tr("All files (*.*)"), "*")});

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName("SaveDialog1");
    // The window asks about the skin file and its image folder together.
    SaveDialog1->setOptions(FileDialogOptions() | QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix("ssf");
    SaveDialog1->setNameFilters(
        {FileType(tr("Tavrin skin setting files (*.ssf)"), "*.ssf"), FileType(tr("All files (*.*)"), "*")});
}

} // namespace o2t
