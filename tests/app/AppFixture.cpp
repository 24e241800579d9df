/*
 * Builds a scratch environment for GUI tests of the main window, with helpers to drive and measure
 * it. The constructor fills a temporary folder, and the Write methods add skins, archives and side
 * files to it. Session() makes the session over that folder, and Form() makes the window over that
 * session, handing it callbacks that log what they are asked in the fixture's public fields and
 * answer from other fields there. The free functions send clicks and drops, wait for the window to
 * be idle, work out sizes from the window's font and compare pixels.
 */
#include "AppFixture.h"

#include <fstream>
#include <sstream>

#include <QSettings>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "app/window/AppFont.h"
#include "app/window/QtConversions.h"
#include "app/window/TForm1.h"
#include "app/about/TForm2.h"
#include "app/window/TImageView.h"
#include "image/GraphicUnit.h"
#include "base/Encoding.h"
#include "session/SkinSession.h"
#include "support/ArchiveFixtures.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// Expects bare "\n" line ends: text that already held "\r\n" would come out as "\r\r\n". The
// stream is binary so that no platform translates the line ends a second time, and it is a
// temporary, so the file is flushed and closed when the call returns.
void WriteText(const fs::path& path, std::string_view utf8Text)
{
    std::string text;
    for (char c : utf8Text) {
        if (c == '\n') text += '\r';
        text += c;
    }
    const std::optional<std::string> ansi = Utf8ToAnsi(text);
    // Text outside the code page is a mistake in the test itself, so the run stops here rather
    // than going on with a damaged file.
    if (!ansi) qFatal("test text has no code page 932 form");
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << *ansi;
}

// The example skin's files, by their paths below its folder ("/" between
// folders): Aozora.ini and its images, without the second skin beside it.
std::vector<std::pair<std::string, std::string>> SkinFiles(const fs::path& folder)
{
    // Reads the files whole, in the order the directory iterator gives them, which the standard
    // leaves unspecified. Whatever a test has added to the folder by then is included too.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "Yuuyake.ini") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(entry.path().lexically_relative(folder).generic_string(), bytes.str());
    }
    return files;
}

// An empty folder name puts the files at the archive's root, without a leading "/".
std::string WithSkinFolder(const QString& folder, const std::string& name)
{
    return folder.isEmpty() ? name : folder.toStdString() + "/" + name;
}

} // namespace

TAppFixture::TAppFixture()
{
    // qFatal ends the process, so no later line works with an unusable temporary folder.
    if (!dir_.isValid()) qFatal("no temporary folder");
    const fs::path source = O2T_SOURCE_DIR;
    // copy_file and ofstream do not make folders, so the ones written into later are made here.
    // "work" is what Session() hands to the session, and "out" is where OutPath() points.
    fs::create_directories(DataDir());
    fs::create_directories(QStringToPath(dir_.path()) / "work");
    fs::create_directories(QStringToPath(dir_.path()) / "out");
    for (const char* name : {"CommandID.dat", "Convert.dat", "NotShowCaptions.dat"})
        fs::copy_file(source / "data" / name, DataDir() / name);
    // SkinDir() does not exist yet; the copy makes it. Without the recursive option the skin's
    // sub-folders would be left behind.
    fs::copy(source / "examples" / "skins" / "Aozora", SkinDir(), fs::copy_options::recursive);
}

// The form holds a reference to the session, so the order matters. The temporary folder, declared
// first among the private members, goes last, after both have let go of its files.
TAppFixture::~TAppFixture()
{
    // The window goes before the session it shows.
    form_.reset();
    session_.reset();
}

fs::path TAppFixture::DataDir() const
{
    return QStringToPath(dir_.path()) / "data";
}
fs::path TAppFixture::SkinDir() const
{
    return QStringToPath(dir_.path()) / "skin";
}
QString TAppFixture::SkinPath(const QString& name) const
{
    return PathToQString(SkinDir() / QStringToPath(name));
}
// Joins text and creates nothing. An empty name gives the folder itself with a trailing "/", and
// "." gives the same folder spelled another way.
QString TAppFixture::OutPath(const QString& name) const
{
    return dir_.path() + "/out/" + name;
}

void TAppFixture::WriteDataFile(const char* name, std::string_view utf8Text) const
{
    WriteText(DataDir() / name, utf8Text);
}

// A file that is already gone is no error: fs::remove then just returns false.
void TAppFixture::RemoveDataFile(const char* name) const
{
    fs::remove(DataDir() / name);
}

QString TAppFixture::WriteSkin(const QString& name, std::string_view utf8Text) const
{
    WriteText(SkinDir() / QStringToPath(name), utf8Text);
    return SkinPath(name);
}

// The colour function is asked once for each pixel, row by row from the top left.
void TAppFixture::WriteBmp(const QString& relative, int width, int height,
                           const std::function<TColor(int, int)>& colour) const
{
    TBitmap bitmap;
    SetBitmapSize(bitmap, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour(x, y));
    // The extension is cut off before saving, as the format is given separately: "parts/seek.bmp"
    // is passed on as "parts/seek" with Bmp.
    fs::path base = SkinDir() / QStringToPath(relative);
    fs::create_directories(base.parent_path());
    SaveImageFile(base.replace_extension(), bitmap, TImageFormat::Bmp);
}

QString TAppFixture::WritePartsSkin() const
{
    WriteBmp("parts/window.bmp", 200, 100, [](int, int) { return RGBColor(128, 128, 128); });
    WriteBmp("parts/seek.bmp", 40, 6, [](int, int) { return RGBColor(255, 0, 0); });
    WriteBmp("parts/analyzer.bmp", 20, 10, [](int, int) { return RGBColor(0, 255, 0); });
    // Rows 0 to 29 are blue and rows 30 to 60 yellow, so 30 rows of one and 31 of the other.
    WriteBmp("parts/button.bmp", 20, 61,
             [](int, int y) { return y < 30 ? RGBColor(0, 0, 255) : RGBColor(255, 255, 0); });
    // WriteText turns the line ends into CR LF and the Japanese hints into code page 932. The
    // doubled backslashes are C++ escapes, so the file holds parts\window.bmp.
    return WriteSkin("Parts.ini", "[Window]\n"
                                  "Image=parts\\window.bmp\n"
                                  "\n"
                                  "[Seek]\n"
                                  "Image=parts\\seek.bmp\n"
                                  "PosX=10\nPosY=10\nWidth=40\nHeight=6\n"
                                  "\n"
                                  "[Analyzer]\n"
                                  "Image=parts\\analyzer.bmp\n"
                                  "PosX=10\nPosY=20\nWidth=20\nHeight=10\n"
                                  "\n"
                                  "[Button]\n"
                                  "Image=parts\\button.bmp\n"
                                  "PosX=60\nPosY=10\nWidth=20\n"
                                  "TipHint=ボタン\n"
                                  "\n"
                                  "[Label]\n"
                                  "PosX=10\nPosY=40\nWidth=60\nHeight=14\n"
                                  "Caption=ABC\nFontFace=IPAPGothic\nFontSize=12\n"
                                  "FontColor=0x000000FF\nFontShadow=0x00FF0000\n"
                                  "Option=CAPTION\n"
                                  "\n"
                                  "[Time]\n"
                                  "PosX=110\nPosY=40\nWidth=40\nHeight=14\n"
                                  "Caption=00:00\nFontFace=IPAPGothic\nFontSize=12\n"
                                  "FontColor=0x00FFFFFF\n"
                                  "Option=CAPTION\n"
                                  "\n"
                                  "[Bad]\n"
                                  "PosX=1\nPosY=1\nFontColor=zz\n"
                                  "\n"
                                  "[Empty]\n"
                                  "TipHint=なし\n");
}

// The skin is packed once per folder given, so two folders give two full copies in one archive.
// The name may contain a sub-folder, as in "many/Pack.zip", but that folder must exist already,
// because the stream does not make it.
QString TAppFixture::WriteZip(const QString& name, const QStringList& skinFolders) const
{
    std::vector<testsupport::TZipEntry> entries;
    for (const QString& folder : skinFolders)
        for (const auto& [file, bytes] : SkinFiles(SkinDir()))
            entries.push_back({*Utf8ToAnsi(WithSkinFolder(folder, file)), bytes});
    const QString path = dir_.path() + "/" + name;
    std::ofstream(QStringToPath(path), std::ios::binary) << testsupport::MakeZip(entries);
    return path;
}

QString TAppFixture::WriteLzh(const QString& name) const
{
    std::vector<testsupport::TLhaEntry> entries;
    for (const auto& [file, bytes] : SkinFiles(SkinDir())) {
        std::string dosName = *Utf8ToAnsi("Aozora/" + file);
        // The separators are replaced after the conversion, over the bytes of the converted name,
        // so names here should stay free of characters whose second byte is "/".
        std::replace(dosName.begin(), dosName.end(), '/', '\\');
        // The compressed method's maker holds one block, so large files go stored.
        const auto method = bytes.size() < 60000 ? testsupport::TLhaMethod::Lh5 : testsupport::TLhaMethod::Lh0;
        entries.push_back({dosName, bytes, method});
    }
    const QString path = dir_.path() + "/" + name;
    std::ofstream(QStringToPath(path), std::ios::binary) << testsupport::MakeLzh(entries);
    return path;
}

// Copies the whole skin folder, including skins a test has added to it, then drops the second
// example skin. A sub-folder can be filled once: copying onto files already there throws, as no
// overwrite option is given.
QString TAppFixture::WriteSkinFolder(const QString& name, const QStringList& skinFolders) const
{
    const fs::path folder = QStringToPath(dir_.path()) / QStringToPath(name);
    fs::create_directories(folder);
    for (const QString& sub : skinFolders) {
        fs::create_directories(folder / QStringToPath(sub));
        fs::copy(SkinDir(), folder / QStringToPath(sub), fs::copy_options::recursive);
        fs::remove(folder / QStringToPath(sub) / "Yuuyake.ini");
    }
    return PathToQString(folder);
}

QString TAppFixture::SettingsFile() const
{
    return dir_.path() + "/settings.ini";
}

// Made late, so a test can still write or remove side files before any session exists.
TSkinSession& TAppFixture::Session()
{
    if (!session_)
        session_ = std::make_unique<TSkinSession>(TSessionPaths{DataDir(), QStringToPath(dir_.path()) / "work"});
    return *session_;
}

// The callbacks capture this and read the answers when they are called, not when they are made. A
// test can therefore change an answer while the window is open, but a window must not outlive the
// fixture.
TForm1Services TAppFixture::Services()
{
    TForm1Services services;
    services.ReportError = [this](const QString& caption, const QString& text, const QString& detail) {
        Reports.push_back({caption, text, detail});
    };
    services.ChooseOpenFile = [this](const QString& previous) {
        OpenAsked << previous;
        return OpenChoice;
    };
    services.ChooseSaveFile = [this](const QString& proposed) {
        SaveProposed << proposed;
        return SaveChoice;
    };
    services.ConfirmReplace = [this](const QStringList& existing) {
        ReplaceAsked.push_back(existing);
        return ReplaceAnswer;
    };
    services.ConfirmQuitDuringBatch = [this] {
        ++QuitAsked;
        return QuitAnswer;
    };
    services.ShowAboutBox = [this](TForm2& box) { AboutShown.push_back(&box); };
    services.ChooseSkin = [this](const QString&, const QStringList& skins) {
        SkinsOffered.push_back(skins);
        return SkinChoice;
    };
    services.OpenFolder = [this](const QString& folder, const QString& file) {
        FoldersOpened << folder;
        FilesSelected << file;
        return FolderOpens;
    };
    services.ChooseFolder = [this](const QString&, const QString&) { return FolderChoice; };
    services.ChooseArchive = [this](const QString&) { return ArchiveChoice; };
    // Never the settings of the user running the tests.
    services.Settings = std::make_shared<QSettings>(SettingsFile(), QSettings::IniFormat);
    return services;
}

TForm1& TAppFixture::Form()
{
    if (!form_) {
        form_ = std::make_unique<TForm1>(Session(), Services());
        form_->show();
        // Clicks and grabs need a window that is really on screen. A timeout here gives a warning,
        // and the test goes on to its own checks.
        if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("the window was not exposed");
    }
    return *form_;
}

// Destroys the window Form() gave out, so references to it end here, and a later Form() makes a
// fresh one. The caller owns the new window and has to drop it before the fixture, whose session
// it uses.
std::unique_ptr<TForm1> TAppFixture::NewForm()
{
    // The settings a window wrote reach the file before the next one reads them.
    if (form_) form_.reset();
    auto form = std::make_unique<TForm1>(Session(), Services());
    form->show();
    return form;
}

// visualItemRect answers in the viewport's coordinates, so the click is sent to the viewport and
// not to the list. Nothing is scrolled, so the row has to be in view.
void ClickRow(TForm1& form, int row)
{
    QListWidget* list = form.ListBox1;
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Clicks near the left edge, on the tick itself: in a box stretched wider than its text, the
// centre can lie where a click does nothing.
void ClickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The events go straight to the target, without the window system. When the drag is refused, no
// drop follows and taken is left untouched, so the caller should set it beforehand.
bool DropOn(QWidget* target, const QStringList& paths, Qt::DropActions offered, Qt::DropAction* taken)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    // Lives on this stack frame until both events are handled. Work put off until after the drop
    // needs its own copy of the paths.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint where = target->rect().center();
    QDragEnterEvent enter(where, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(where, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    if (taken) *taken = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return true;
}

// The events are processed before waiting, because an open that is still queued does not make the
// form busy yet and WaitIdle would return at once.
bool DropFiles(TForm1& form, const QStringList& paths)
{
    const bool accepted = DropOn(&form, paths);
    // Archives and folders are opened once the drop is over.
    QCoreApplication::processEvents();
    if (!WaitIdle(form)) qWarning("the open did not end");
    return accepted;
}

// Runs the event loop while it waits, so queued results can reach the window. A form that is not
// busy returns true immediately.
bool WaitIdle(TForm1& form)
{
    return QTest::qWaitFor([&form] { return !form.Busy(); }, 30000);
}

int FaceLine()
{
    const QFontMetrics metrics(WindowFont());
    return std::max(metrics.height(), metrics.lineSpacing());
}

// With a 16-pixel line this is 4. A line below 12 pixels gives 0, so the layout does not shrink
// under its design.
int LineExtra()
{
    return std::max(0, FaceLine() - 12);
}

// The second height takes over when the designed one is below 12 pixels a line. One line in a
// height of 10 with a 16-pixel face gives 10 + 4 = 14, too little for the letters, so 16 is used.
QRect Grown(QRect designed, int above, int held)
{
    return {designed.left(), designed.top() + above * LineExtra(), designed.width(),
            std::max(designed.height() + held * LineExtra(), held * FaceLine())};
}

// With a 16-pixel line the height is 507 + 25 * 4 = 607; the width stays as designed.
QSize StartClientSize()
{
    return {743, 507 + 25 * LineExtra()};
}

bool Exists(const QString& path)
{
    return fs::exists(QStringToPath(path));
}

// qRgb sets the alpha byte to 255, which is why the comparisons below mask with 0xFFFFFF and look
// at the colour alone.
QRgb ToRgb(TColor colour)
{
    return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// Pictures of different sizes give the single point (-1, -1), so a caller that checks for an empty
// result still fails.
std::vector<QPoint> Differences(const QImage& shown, const TBitmap& state)
{
    std::vector<QPoint> points;
    if (shown.width() != state.Width() || shown.height() != state.Height()) {
        qWarning("picture %dx%d against state %dx%d", shown.width(), shown.height(), state.Width(), state.Height());
        points.push_back({-1, -1});
        return points;
    }
    for (int y = 0; y < state.Height(); ++y)
        for (int x = 0; x < state.Width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (ToRgb(state.Pixel(x, y)) & 0xFFFFFF)) points.push_back({x, y});
    return points;
}

int CountColour(const QImage& image, QRect area, QRgb colour)
{
    return CountWhere(image, area, [colour](QRgb c) { return (c & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

// At 2 screen pixels per pixel, a 100x50 picture must be grabbed as 200x100, and screen pixel (5,
// 3) is compared with picture pixel (2, 1).
int Mismatches(TImageView* view)
{
    const int k = view->ScreenPixelsPerPixel();
    const QImage shown = view->grab().toImage();
    const QImage& picture = view->Picture();
    if (shown.size() != picture.size() * k) return -1;
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x / k, y / k) & 0xFFFFFF)) ++wrong;
    return wrong;
}

// QRect's bottom() and right() are the last row and column inside, hence "<=". An empty area runs
// no loop, and positions outside the image are skipped, so the area may reach past its edge.
int CountWhere(const QImage& image, QRect area, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && test(image.pixel(x, y))) ++count;
    return count;
}

// The frame is one pixel wide and inside the area: for 10 by 5 at the origin it is column 0 or 9
// and row 0 or 4.
bool OnFrame(QPoint p, QRect area)
{
    return area.contains(p) &&
           (p.x() == area.left() || p.x() == area.right() || p.y() == area.top() || p.y() == area.bottom());
}
