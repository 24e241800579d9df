#pragma once
// A temporary folder with copies of the side files and the example skins, a
// session over them, and the main window whose services only record what
// they are asked, so that no modal box ever waits.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include "image/TBitmap.h"

class QCheckBox;
class QWidget;
namespace o2t {
class TForm1;
class TImageView;
struct TForm1Services;
class TForm2;
class TSkinSession;
} // namespace o2t

using namespace o2t;

struct TReport {
    QString Caption;
    QString Text;
    QString Detail; // the error's detail, the box's detail text
};

class TAppFixture {
  public:
    TAppFixture();
    ~TAppFixture();

    std::filesystem::path DataDir() const;
    std::filesystem::path SkinDir() const; // a copy of examples/skins/Aozora
    QString SkinPath(const QString& name = "Aozora.ini") const;
    QString OutPath(const QString& name) const; // below a folder for outputs

    // Side files and skins are given as UTF-8 with "\n"; they are written as
    // code page 932 with CR LF, as the program expects them.
    void WriteDataFile(const char* name, std::string_view utf8Text) const;
    void RemoveDataFile(const char* name) const;
    QString WriteSkin(const QString& name, std::string_view utf8Text) const;
    void WriteBmp(const QString& relative, int width, int height, const std::function<TColor(int, int)>& colour) const;

    // "Parts.ini": a 200x100 grey window with a red seek bar, a green
    // analyzer, a button whose 61-pixel image is blue above and yellow below,
    // a red captioned label, a time caption the side files hide, an element
    // whose colour is no number, and one without image or place.
    QString WritePartsSkin() const;

    // Archives of the example skin Aozora.ini with its images (without the
    // second skin of its folder) below "Aozora/", or below each folder
    // given, named in code page 932 as Japanese Windows tools wrote them.
    // Their paths.
    QString WriteZip(const QString& name, const QStringList& skinFolders = {"Aozora"}) const;
    QString WriteLzh(const QString& name) const;
    // A folder holding the same below each of the sub-folders given ("" for
    // the folder itself).
    QString WriteSkinFolder(const QString& name, const QStringList& skinFolders) const;
    QString SettingsFile() const; // the settings every window of this fixture keeps

    TSkinSession& Session();
    // Made and shown at first use.
    TForm1& Form();
    // A further window over the same session and settings, as the next run
    // of the program would make it.
    std::unique_ptr<TForm1> NewForm();

    std::vector<TReport> Reports;
    std::optional<QString> OpenChoice; // what File > Open's dialog answers
    QStringList OpenAsked;             // what it started with, per call
    std::optional<QString> SaveChoice;
    QStringList SaveProposed;
    std::vector<QStringList> ReplaceAsked; // what a save asked to replace, per question
    bool ReplaceAnswer = true;
    int QuitAsked = 0; // the questions of a quit during a batch
    bool QuitAnswer = true;
    std::vector<TForm2*> AboutShown;
    std::optional<int> SkinChoice = 0;     // what the chooser of several skins answers
    std::vector<QStringList> SkinsOffered; // the names it was offered, per call
    QStringList FoldersOpened;
    QStringList FilesSelected;            // the file selected in each folder opened ("" for none)
    bool FolderOpens = true;              // whether the desktop could show it
    std::optional<QString> FolderChoice;  // what a folder chooser answers
    std::optional<QString> ArchiveChoice; // what the chooser of an archive to convert answers

  private:
    TForm1Services Services();
    QTemporaryDir dir_;
    std::unique_ptr<TSkinSession> session_;
    std::unique_ptr<TForm1> form_;
};

// --- user actions ---
void ClickRow(TForm1& form, int row);
void ClickBox(QCheckBox* box);
// Sends a drag over the window and a drop of the files, and lets what the
// drop started run to its end; true when the drag was accepted.
bool DropFiles(TForm1& form, const QStringList& paths);
// Sends a drag over the widget and a drop of the files, as Qt delivers them
// (to the nearest widget that takes drops); true when the drag was accepted.
// The source offers these actions; the one the drop took, if asked.
bool DropOn(QWidget* target, const QStringList& paths, Qt::DropActions offered = Qt::CopyAction,
            Qt::DropAction* taken = nullptr);
// Lets the open or save under way on the worker thread end, and the window
// show its result; false when it has not ended in a generous while.
bool WaitIdle(TForm1& form);

// --- the window's face ---
// Its line: the height of its letters, or its line spacing if more.
int FaceLine();
// What each line of text of the design (12 pixels) grows by.
int LineExtra();
// A designed place below `above` lines of text, holding `held` lines.
QRect Grown(QRect designed, int above, int held);
// The client area at start: the design's 743 by 507, whose left column
// holds 25 lines of text.
QSize StartClientSize();

// True when the file or folder is there.
bool Exists(const QString& path);

// --- pictures ---
QRgb ToRgb(TColor colour);
// Pixels where the picture shown differs from the state bitmap.
std::vector<QPoint> Differences(const QImage& shown, const TBitmap& state);
// Pixels of exactly this colour within the area.
int CountColour(const QImage& image, QRect area, QRgb colour);
// Screen pixels of a view shown pixel for pixel that differ from the picture
// pixel they show, each a square of view->ScreenPixelsPerPixel() a side; -1
// when the view is not that size.
int Mismatches(TImageView* view);
// Pixels within the area whose colour passes the test.
int CountWhere(const QImage& image, QRect area, const std::function<bool(QRgb)>& test);
// The frame pixels a focus rectangle over this area may touch.
bool OnFrame(QPoint p, QRect area);
