#pragma once
// The main window: a view over one converter session. Its commands call the
// session's operations; after each one the window shows the session's state
// again, also when the command failed half-way.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "app/window/RecentSkins.h"
#include "app/reload/LiveReload.h"
#include "base/AnsiText.h"
#include "skin/ConversionReport.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSettings;
class QTabWidget;
class QToolButton;
class QMessageBox;

namespace o2t {

class TBatchWindow;
class TForm2;
class TReportWindow;
class TImageView;
class TShape;
class TSkinSession;
class TWorker;

// What the window asks of the desktop. Tests replace these, so that nothing
// modal waits for a person; an empty one takes the desktop's own.
struct TForm1Services {
    // The standard error report, with the error's detail (the file it is
    // about; empty when none).
    std::function<void(const QString& caption, const QString& text, const QString& detail)> ReportError;
    // File > Open: the file chosen, or nothing on cancel; given the file to
    // start at (the skin open, or else the one opened last; empty for none).
    std::function<std::optional<QString>(const QString& previous)> ChooseOpenFile;
    // File > Save: the file chosen, or nothing on cancel; given the name proposed.
    std::function<std::optional<QString>(const QString& proposed)> ChooseSaveFile;
    // Before a save replaces what is there (the skin file, its image folder
    // or both, named): whether to go on.
    std::function<bool(const QStringList& existing)> ConfirmReplace;
    // Quitting while a batch converts: whether to stop it (after the skin
    // under way) and quit.
    std::function<bool()> ConfirmQuitDuringBatch;
    // Shows the About box modally.
    std::function<void(TForm2& aboutBox)> ShowAboutBox;
    // An archive or folder with several skins: the index of the skin chosen
    // among their names, or nothing on cancel.
    std::function<std::optional<int>(const QString& source, const QStringList& skins)> ChooseSkin;
    // Shows a folder in the desktop's file manager, with a file of it
    // (a name, or empty) selected; false when nothing could show it.
    std::function<bool(const QString& folder, const QString& file)> OpenFolder;
    // A folder of skins to convert, or one to write them into: the folder
    // chosen, or nothing on cancel; given the dialog's caption and the folder
    // to start in.
    std::function<std::optional<QString>(const QString& caption, const QString& start)> ChooseFolder;
    // An archive of skins to convert: the file chosen, or nothing on cancel.
    std::function<std::optional<QString>(const QString& start)> ChooseArchive;
    // Where the recent skins and the last output folder are kept between
    // runs; empty: the user's settings of this program.
    std::shared_ptr<QSettings> Settings;
};

// The standard error report's box: a critical message with an OK button.
// The text is shown as it stands, never as markup, since it may quote a
// skin's values or a path. A detail (the file the error is about) is the
// box's detail text.
std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& caption, const QString& text,
                                         const QString& detail = {});

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // The application's title until the window is set up.
    static constexpr const char* kStartTitle = "OmbrixToTavrinConveter";
    // The window's designed place on the screen.
    static constexpr int kDesignLeft = 551;
    static constexpr int kDesignTop = 162;
    static constexpr int kMaxRecent = TRecentSkins::kMax;
    // Settings keys.
    static constexpr const char* kRecentKey = TRecentSkins::kKey;
    static constexpr const char* kOutputFolderKey = "Files/LastOutputFolder";
    static constexpr const char* kOutputFileKey = "Files/LastOutputFile";
    static constexpr const char* kLiveReloadKey = "View/LiveReload";
    static constexpr const char* kBoxesGroup = "Boxes"; // the display and save boxes, by name

    explicit TForm1(TSkinSession& session, TForm1Services services = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    TSkinSession& Session() { return session_; }
    // The caption of the error report.
    const QString& ApplicationTitle() const { return applicationTitle_; }
    TForm2& Form2() { return *form2_; }

    // The commands, as the menus, the drop and the command line run them.
    void O1Click();
    void S1Click();
    void AboutA1Click();
    // Opens a skin file, an archive (".zip", ".lzh", ".lha") or a folder;
    // for the last two, the skin chosen where there are several. Reading
    // runs on the worker thread (see Busy).
    void OpenSkinFile(const QString& path);
    // The same for the skin of that name there (its path inside an archive
    // or a folder); an empty name asks as above.
    void OpenSkinFile(const QString& path, const QString& skinName);
    // True while an open or a save runs on the worker thread: the window's
    // commands are disabled and the cursor is busy; CommandFinished follows.
    bool Busy() const { return busy_; }
    // File > Convert a Batch: the batch window, made at first use.
    void BatchConvertClick();
    TBatchWindow* BatchWindow() const { return batchWindow_; }
    // Reopens the open skin when its files change on disk (View > Reload on
    // Changes); the choice is remembered.
    void SetLiveReload(bool on);
    const TSkinWatcher& Watcher() const { return reload_->Watcher(); }
    // The last output folder in the file manager.
    void OpenOutputFolderClick();
    // The preview's enlargement, 1 to TImageView::kMaxZoom.
    void SetZoom(int factor);
    int Zoom() const { return zoom_; }
    // The largest zoom at which the picture shown fits the preview.
    int FittingZoom() const;
    // Shows the conversion report beside the window.
    void ShowReportClick();
    TReportWindow* ReportWindow() const { return reportWindow_; }
    // The skins File > Open Recent lists, most recent first.
    QStringList RecentSkins() const;

    // The controls, by their names.
    QListWidget* ListBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QTabWidget* Tab1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TImageView* Image1 = nullptr;
    TImageView* Image2 = nullptr;
    TImageView* Image3 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    QPlainTextEdit* MemoOptions = nullptr;
    TImageView* SmallImage = nullptr;
    QMenu* F1 = nullptr;
    QAction* O1 = nullptr;
    QAction* S1 = nullptr;
    QAction* Exit = nullptr;
    QAction* AboutA1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    // Beyond the designed window: recent skins, the output folder, the
    // preview's zoom, the report, and the status bar that shows the last two.
    QMenu* RecentMenu = nullptr;
    QAction* ClearRecent = nullptr;
    QAction* OpenOutputFolder = nullptr;
    QAction* BatchConvert = nullptr;
    QMenu* ViewMenu = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ActualSize = nullptr;
    QAction* FitToWindow = nullptr; // the largest zoom that shows the whole picture
    QMenu* ZoomMenu = nullptr;
    std::vector<QAction*> ZoomFactors; // 1x first
    QAction* ShowReport = nullptr;
    QAction* LiveReload = nullptr;
    QAction* NextTab = nullptr;     // Ctrl+Tab
    QAction* PreviousTab = nullptr; // Ctrl+Shift+Tab
    QLabel* StatusText = nullptr;
    QLabel* StatusIcon = nullptr; // shown with a warning
    QLabel* ZoomText = nullptr;   // the preview's zoom
    QToolButton* OpenFolderButton = nullptr;
    QToolButton* ReportButton = nullptr;

  signals:
    // An open or a save that ran on the worker thread has ended, and the
    // window shows its result (or has reported its error).
    void CommandFinished();

  protected:
    void showEvent(QShowEvent* event) override;
    // Asks first while a batch converts; closes the report and batch windows too.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One command: where the window keeps its action, its object name,
    // its menu (None: keys only), a separator before it, its text, its keys,
    // what it runs, and when it can run beyond the window being idle (none:
    // whenever idle; Always: busy too).
    enum class TCommandMenu { File, View, Bar, None };
    struct TCommand {
        QAction* TForm1::*Action;
        const char* Name;
        TCommandMenu Menu;
        bool SeparatorBefore;
        const char* Text;
        QList<QKeySequence> Keys;
        void (TForm1::*Handler)();
        bool (TForm1::*Enabled)() const;
    };
    static const std::vector<TCommand>& Commands();
    void ExitClick();
    void ZoomInClick();
    void ZoomOutClick();
    void ActualSizeClick();
    void FitToWindowClick();
    void LiveReloadClick();
    void NextTabClick();
    void PreviousTabClick();
    bool Always() const;
    bool HasOutputFolder() const;
    bool CanZoomIn() const;
    bool CanZoomOut() const;

    void CreateControls();
    // The menus and the window's keys, from the table of commands.
    void CreateCommands();
    void CreateDialogs();
    void CreateStatusBar();
    void SetTabOrder();
    void ConnectCommands();
    void FormCreate();
    void MoveToDesignPlace();

    // Runs one command. The only place where a failure becomes the standard
    // error report; the view shows the session afterwards either way (once
    // no step of the command runs on the worker thread).
    void Run(const std::function<void()>& command);
    // A step of a command on the worker thread, with the window busy; then,
    // back on the window's thread, the next step (which may be another one
    // here), or the error report of the step's failure.
    // failed, given the step's error, says whether to report it.
    void RunInBackground(std::function<void()> work, std::function<void()> then,
                         std::function<bool(const std::exception&)> failed = {});
    void SetBusy(bool busy);
    // Enables each command as the window's state allows.
    void RefreshCommands();
    void ReportError(const char* message, const QString& detail = {});
    void RefreshView();
    void RefreshPictures();
    void RefreshPanel();
    void RefreshStatus();
    void RefreshRecentMenu();
    // The folder of the last save while it is there; empty otherwise.
    QString LastOutputFolder() const;

    // Why a skin is opened: by the user, or again after a change on disk
    // (keeping the selected row and the analyzer choice).
    enum class TOpenPurpose { Open, Reload };
    void OpenSource(const QString& path, const QString& skinName, TOpenPurpose purpose);
    void OpenedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose);
    void FailedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose);
    // Whether a failed reload's error is to be reported: not when the last
    // reload failed the same way.
    bool ReportReloadFailure(const std::exception& failure);
    // After an open: the skin heads the recent list.
    void Opened(const QString& recentPath);
    std::optional<int> ChooseSkinOf(const QString& source, const QStringList& names);
    void ChooseNote(int index);
    // As if the user had chosen the row in the list.
    void ChooseRow(int row);

    void ListBox1Select(int row);
    void ConnectCheckBox(QCheckBox* box, void (TSkinSession::*action)(bool));
    // The boxes kept between runs, with the session's values they show.
    std::vector<std::pair<QCheckBox*, bool*>> DisplayBoxes();
    static QString BoxKey(const QCheckBox* box);

    TSkinSession& session_;
    TForm1Services services_;
    TForm2* form2_ = nullptr;
    QString applicationTitle_ = kStartTitle;
    QString openedPath_;                   // what the skin shown was opened from
    TStringList shownRows_;                // the rows ListBox1 holds
    AnsiString shownOptions_ = "Options="; // the options text MemoOptions was last given
    bool selectedSincePress_ = false;
    int zoom_ = 1;
    QString savedFile_;          // what the last save of this run wrote, for the output folder button
    QString statusNote_;         // the newest news: a save, a reload or a failed one
    bool statusWarning_ = false; // the note warns (a skin with nothing in it)
    TReportWindow* reportWindow_ = nullptr;
    std::vector<TReportItem> shownReport_;
    bool shownSkinOpen_ = false;

    TWorker* worker_ = nullptr;
    bool busy_ = false;
    bool screenWatched_ = false;
    TLiveReload* reload_ = nullptr;
    TBatchWindow* batchWindow_ = nullptr;
};

} // namespace o2t
