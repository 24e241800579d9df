#pragma once
// File > Convert a Batch: the skins of a folder or an archive, each with a
// tick box, and the output folder; then the ticked skins converted by the
// batch engine on a worker thread, with the skin under way, how many are
// done, and a Cancel that stops after that skin; then a summary of what was
// converted and what failed. One skin's failure never stops the others.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QDialog>
#include <QString>

#include "convert/BatchEngine.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace o2t {

class TWorker;

// What the batch window asks of the desktop and of the main window.
struct TBatchWindowServices {
    // A folder: the one chosen, or nothing on cancel; given a caption and the
    // folder to start in.
    std::function<std::optional<QString>(const QString& caption, const QString& start)> ChooseFolder;
    // An archive of skins: the file chosen, or nothing on cancel.
    std::function<std::optional<QString>(const QString& start)> ChooseArchive;
    // The standard error report, with the error's detail (empty when none).
    std::function<void(const QString& text, const QString& detail)> ReportError;
    // The side files and the options of the main window's boxes, taken as a
    // batch starts.
    std::function<TBatchOptions()> Options;
    // Where the output folder and the page of pictures are remembered.
    std::shared_ptr<QSettings> Settings;
};

class TBatchWindow : public QDialog {
    Q_OBJECT
  public:
    using TEngine =
        std::function<TBatchResult(const std::vector<TBatchJob>&, const std::filesystem::path&, const TBatchOptions&)>;
    // Settings keys.
    static constexpr const char* kOutputFolderKey = "Batch/OutputFolder";
    static constexpr const char* kGalleryKey = "Batch/Gallery";
    // Where the main window saved last, proposed until a batch has its own.
    static constexpr const char* kMainOutputFolderKey = "Files/LastOutputFolder";

    explicit TBatchWindow(TBatchWindowServices services, QWidget* parent = nullptr);
    // Stops the batch after the skin under way, and waits for it.
    ~TBatchWindow() override;

    // Lists the skins of a folder or an archive, all ticked; Listed follows.
    void SetSource(const QString& path);
    // Converts the ticked skins into the output folder; Finished follows.
    void Convert();
    // Stops the batch after the skin under way.
    void Cancel();
    // The program is quitting: stops the batch after the skin under way,
    // waits for it, and takes away the page of pictures a stopped batch
    // leaves with only part of the skins on it.
    void StopForQuit();
    // True while skins are listed or converted.
    bool Busy() const;
    // The skins listed, in their order, with their tick boxes.
    QTreeWidgetItem* SkinItem(int row) const;

    // The batch engine. Tests wrap it to hold a skin under way.
    TEngine Engine;

    // The pages: choosing, converting, the summary.
    QStackedWidget* Pages = nullptr;
    QWidget* ChoosePage = nullptr;
    QWidget* ProgressPage = nullptr;
    QWidget* SummaryPage = nullptr;

    QLineEdit* Source = nullptr;
    QPushButton* FolderButton = nullptr;
    QPushButton* ArchiveButton = nullptr;
    QLabel* ListNote = nullptr;
    QTreeWidget* Skins = nullptr;
    QPushButton* TickAll = nullptr;
    QPushButton* TickNone = nullptr;
    QLineEdit* Output = nullptr;
    QPushButton* OutputButton = nullptr;
    QLabel* ReplaceNote = nullptr; // that earlier output is replaced
    QCheckBox* Gallery = nullptr;
    QPushButton* ConvertButton = nullptr;

    QLabel* Current = nullptr; // the skin under way
    QLabel* Count = nullptr;   // how many are done of how many
    QProgressBar* Progress = nullptr;
    QPushButton* CancelButton = nullptr;

    QLabel* Summary = nullptr;
    QTreeWidget* Results = nullptr; // one row per skin: converted or failed, and why
    QPushButton* AgainButton = nullptr;

  signals:
    // The skins of the source are listed (or its error reported).
    void Listed();
    // The batch has ended and the summary is shown.
    void Finished();
    // A skin of the summary was double-clicked: its source (a skin file or
    // an archive) and, in an archive, its path there.
    void SkinChosen(const QString& source, const QString& skinName);

  protected:
    void reject() override;
    // A folder or an archive dropped on the window is the source.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Where a listed skin is opened from.
    struct TOrigin {
        QString Source;
        QString SkinName;
    };

    QWidget* MakeChoosePage();
    QWidget* MakeProgressPage();
    QWidget* MakeSummaryPage();
    void ChooseSource(bool archive);
    void ShowListed(std::vector<TBatchJob> jobs, std::vector<TBatchSkin> skins);
    void SkinStarted(const std::filesystem::path& skin, bool replaces);
    // A skin done: converted (empty: with nothing in it) or failed with its
    // message and detail.
    void SkinFinished(const std::filesystem::path& skin, bool converted, bool empty, const QString& message,
                      const TReportCounts& notes);
    void AddResult(const std::filesystem::path& skin, const QString& result, const QString& detail);
    void ShowSummary(const TBatchResult& result);
    void RefreshChoosePage();
    int TickedCount() const;
    QString Shown(const std::filesystem::path& skin) const;

    TBatchWindowServices services_;
    TWorker* worker_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::vector<TBatchJob> jobs_;
    std::vector<TBatchSkin> skins_;
    std::map<std::filesystem::path, TOrigin> origins_; // by the skin's path as the engine names it
    std::filesystem::path root_;                       // what the shown paths are relative to
    int chosen_ = 0;                                   // skins in the batch under way
    int done_ = 0;
    std::vector<std::filesystem::path> chosenSkins_; // as the engine names them
    std::set<std::filesystem::path> listed_;         // those with a row in the summary
    std::set<std::filesystem::path> replaced_;       // whose output was there before
    std::shared_ptr<TBatchResult> underWay_;         // the result of the batch under way
    std::filesystem::path page_;                     // the page of pictures it writes, if any
};

} // namespace o2t
