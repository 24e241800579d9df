/*
 * Runs a batch conversion through three stacked pages: choosing, progress and summary. SetSource
 * has the worker list the skins of a source and ShowListed turns them into ticked rows; Convert
 * hands the ticked ones to Engine on the same worker. While it runs, OnSkin posts each start and
 * finish to the window's thread, where SkinStarted and SkinFinished update the counters and rows,
 * and ShowSummary closes the batch. Work starts only when Busy() is false, so listing and
 * converting never overlap. cancel_ is the flag through which the window tells the running batch
 * to stop.
 */
#include "app/batch/TBatchWindow.h"

#include <utility>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/window/DropAction.h"
#include "app/window/QtConversions.h"
#include "app/report/TReportWindow.h"
#include "app/window/Worker.h"
#include "base/Errors.h"
#include "convert/OutputNames.h"
#include "skin/SkinSource.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

QLabel* NewTextLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Switched off, Enter is left to the dialog's default button,
    // Convert.
    button->setAutoDefault(false);
    return button;
}

// The source a drop names: its first item, when that is a folder or an
// archive of skins; empty otherwise.
QString DroppedSource(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
    const QString path = data->urls().first().toLocalFile();
    // A URL that is no local file gives an empty path, so a dropped web link is turned down before
    // its kind is looked up.
    if (path.isEmpty()) return {};
    const TSkinSourceKind kind = SkinSourceKind(QStringToPath(path));
    return kind == TSkinSourceKind::Folder || kind == TSkinSourceKind::Archive ? path : QString();
}

bool Exists(const fs::path& path)
{
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as absent. So does the empty path that ImageFolderOf gives for a refused name.
    std::error_code ec;
    return fs::exists(path, ec);
}

// The image folder a save to this target file writes.
fs::path ImageFolderOf(const fs::path& target, TImageFormat format)
{
    try {
        return DeriveOutputNames(target, format).ImageFolder;
    } catch (const std::exception&) {
        return {}; // a name the save refuses: it replaces nothing
    }
}

// The error of a failed piece of work as the error report shows it, and its detail.
std::pair<QString, QString> FailureText(std::exception_ptr failure)
{
    // The pointer must hold an exception, since rethrowing a null one is undefined; callers test
    // it first. The message comes from what(), the detail from ErrorDetail.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), Utf8ToQString(ErrorDetail(e))};
    }
}

// A failure's message in its row, with the file it is about after it.
QString FailureRowText(const std::string& message, const std::string& detail)
{
    const QString text = Utf8ToQString(message);
    return detail.empty() ? text : text + " (" + Utf8ToQString(detail) + ")";
}

} // namespace

TBatchWindow::TBatchWindow(TBatchWindowServices services, QWidget* parent)
    : QDialog(parent), Engine(RunBatch), services_(std::move(services))
{
    setObjectName("BatchWindow");
    setWindowTitle(tr("Convert a Batch"));
    setModal(false);
    resize(620, 460);
    // The worker comes before the pages are filled: setting the output text below fires
    // RefreshChoosePage, which calls Busy(), and that dereferences worker_.
    worker_ = new TWorker(this);

    Pages = new QStackedWidget(this);
    Pages->setObjectName("BatchPages");
    ChoosePage = MakeChoosePage();
    ProgressPage = MakeProgressPage();
    SummaryPage = MakeSummaryPage();
    for (QWidget* page : {ChoosePage, ProgressPage, SummaryPage})
        Pages->addWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);

    // The source field takes no text of its own: a drop there goes to the window.
    setAcceptDrops(true);
    Source->setAcceptDrops(false);
    // The batch's last folder, or else the one the main window saved into last.
    Output->setText(
        services_.Settings->value(kOutputFolderKey, services_.Settings->value(kMainOutputFolderKey)).toString());
    Gallery->setChecked(services_.Settings->value(kGalleryKey, false).toBool());
    // Setting an empty folder on an empty field emits no textChanged, so the first state of the
    // buttons and the note is set here in any case.
    RefreshChoosePage();
}

TBatchWindow::~TBatchWindow()
{
    // The running batch holds a pointer to cancel_ and a callback that captures this, so the
    // thread must have ended before the members go. The flag keeps the wait short: a batch stops
    // after the skin under way instead of running to its end.
    cancel_ = true;
    worker_->Wait();
}

QWidget* TBatchWindow::MakeChoosePage()
{
    auto* page = new QWidget;
    page->setObjectName("BatchChoosePage");

    Source = new QLineEdit(page);
    Source->setObjectName("BatchSource");
    Source->setReadOnly(true);
    Source->setPlaceholderText(tr("A folder or an archive of skins"));
    FolderButton = NewButton(page, "BatchFolderButton", tr("&Folder..."));
    ArchiveButton = NewButton(page, "BatchArchiveButton", tr("&Archive..."));
    connect(FolderButton, &QPushButton::clicked, this, [this] { ChooseSource(false); });
    connect(ArchiveButton, &QPushButton::clicked, this, [this] { ChooseSource(true); });

    ListNote = NewTextLabel(page, "BatchListNote");
    Skins = new QTreeWidget(page);
    Skins->setObjectName("BatchSkins");
    Skins->setRootIsDecorated(false);
    Skins->setUniformRowHeights(true);
    Skins->setHeaderLabels({tr("Skin")});
    // Ticking or unticking a row changes whether there is anything to convert, so each change goes
    // through RefreshChoosePage. ShowListed blocks this signal while it fills the list.
    connect(Skins, &QTreeWidget::itemChanged, this, &TBatchWindow::RefreshChoosePage);
    TickAll = NewButton(page, "BatchTickAll", tr("Tick A&ll"));
    TickNone = NewButton(page, "BatchTickNone", tr("Tick &None"));
    for (auto [button, state] : {std::pair{TickAll, Qt::Checked}, std::pair{TickNone, Qt::Unchecked}})
        connect(button, &QPushButton::clicked, this, [this, state] {
            // Each row whose state really changes emits itemChanged, so the Convert button follows
            // without a call here.
            for (int row = 0; row < Skins->topLevelItemCount(); ++row)
                Skins->topLevelItem(row)->setCheckState(0, state);
        });

    Output = new QLineEdit(page);
    Output->setObjectName("BatchOutput");
    Output->setPlaceholderText(tr("Where the Tavrin skins are written"));
    connect(Output, &QLineEdit::textChanged, this, &TBatchWindow::RefreshChoosePage);
    OutputButton = NewButton(page, "BatchOutputButton", tr("&Browse..."));
    connect(OutputButton, &QPushButton::clicked, this, [this] {
        // An empty optional means no folder was chosen and leaves the field as it is. A new text
        // reaches RefreshChoosePage through textChanged.
        if (const auto chosen = services_.ChooseFolder(tr("Output Folder"), Output->text()))
            Output->setText(QDir::toNativeSeparators(*chosen));
    });
    ReplaceNote = NewTextLabel(page, "BatchReplaceNote");
    ReplaceNote->setText(tr("A skin converted into this folder before is replaced, files and images."));
    Gallery = new QCheckBox(tr("Also write a &page of pictures of the batch (index.html)"), page);
    Gallery->setObjectName("BatchGallery");

    auto* buttons = new QDialogButtonBox(page);
    ConvertButton = buttons->addButton(tr("&Convert"), QDialogButtonBox::AcceptRole);
    ConvertButton->setObjectName("BatchConvertButton");
    ConvertButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Close);
    connect(ConvertButton, &QPushButton::clicked, this, &TBatchWindow::Convert);
    connect(buttons, &QDialogButtonBox::rejected, this, &TBatchWindow::reject);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("Skins from:"), page), 0, 0);
    grid->addWidget(Source, 0, 1);
    grid->addWidget(FolderButton, 0, 2);
    grid->addWidget(ArchiveButton, 0, 3);
    grid->addWidget(ListNote, 1, 1, 1, 3);
    // The list spans rows 2 to 4 while the two tick buttons take rows 2 and 3. Row 4 alone
    // stretches, so extra height goes to the list and the buttons stay together at its top.
    grid->addWidget(Skins, 2, 1, 3, 1);
    grid->addWidget(TickAll, 2, 2, 1, 2);
    grid->addWidget(TickNone, 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
    grid->addWidget(new QLabel(tr("Output folder:"), page), 5, 0);
    grid->addWidget(Output, 5, 1);
    grid->addWidget(OutputButton, 5, 2, 1, 2);
    grid->addWidget(ReplaceNote, 6, 1, 1, 3);
    grid->addWidget(Gallery, 7, 1, 1, 3);
    grid->addWidget(buttons, 8, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* TBatchWindow::MakeProgressPage()
{
    auto* page = new QWidget;
    page->setObjectName("BatchProgressPage");
    Current = NewTextLabel(page, "BatchCurrent");
    Count = NewTextLabel(page, "BatchCount");
    Progress = new QProgressBar(page);
    Progress->setObjectName("BatchProgress");
    CancelButton = NewButton(page, "BatchCancelButton", tr("Cancel"));
    // Bound to Cancel and not to reject: the window stays open and moves on to the summary once
    // the skin under way is done.
    connect(CancelButton, &QPushButton::clicked, this, &TBatchWindow::Cancel);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(Current);
    layout->addWidget(Progress);
    layout->addWidget(Count);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CancelButton);
    layout->addLayout(row);
    return page;
}

QWidget* TBatchWindow::MakeSummaryPage()
{
    auto* page = new QWidget;
    page->setObjectName("BatchSummaryPage");
    Summary = NewTextLabel(page, "BatchSummary");
    Results = new QTreeWidget(page);
    Results->setObjectName("BatchResults");
    Results->setRootIsDecorated(false);
    Results->setUniformRowHeights(true);
    Results->setHeaderLabels({tr("Skin"), tr("Result"), tr("Report or error")});
    Results->header()->setStretchLastSection(true);
    for (int column = 0; column < 2; ++column)
        Results->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(Results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The row carries the skin's full path, which is the key of origins_. A row that is no
        // listed skin, such as a failed page of pictures, has no entry there, and activating it
        // does nothing.
        const auto origin = origins_.find(QStringToPath(item->data(0, Qt::UserRole).toString()));
        if (origin != origins_.end()) emit SkinChosen(origin->second.Source, origin->second.SkinName);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, page);
    AgainButton = buttons->addButton(tr("Convert &Others..."), QDialogButtonBox::ActionRole);
    AgainButton->setObjectName("BatchAgainButton");
    // The list, its ticks and the output folder are kept, so another selection from the same
    // source can follow. Results keeps its rows until the next Convert clears them.
    connect(AgainButton, &QPushButton::clicked, this, [this] {
        Pages->setCurrentWidget(ChoosePage);
        RefreshChoosePage();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &TBatchWindow::reject);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Summary);
    layout->addWidget(Results, 1);
    layout->addWidget(new QLabel(tr("Double-click a skin to open it in the main window."), page));
    layout->addWidget(buttons);
    return page;
}

bool TBatchWindow::Busy() const
{
    return worker_->Running();
}

QTreeWidgetItem* TBatchWindow::SkinItem(int row) const
{
    // Gives null for a row outside the list, as topLevelItem does.
    return Skins->topLevelItem(row);
}

void TBatchWindow::ChooseSource(bool archive)
{
    const QString start = Source->text();
    const std::optional<QString> chosen =
        archive ? services_.ChooseArchive(start) : services_.ChooseFolder(tr("Folder of Skins to Convert"), start);
    // Without a choice the present list stays untouched.
    if (chosen) SetSource(*chosen);
}

void TBatchWindow::SetSource(const QString& path)
{
    // The worker takes one piece of work at a time, so a new source is ignored while skins are
    // being listed or converted.
    if (Busy()) return;
    Pages->setCurrentWidget(ChoosePage);
    Source->setText(QDir::toNativeSeparators(path));
    // The rows, jobs_ and skins_ are emptied together because Convert uses a row number as an
    // index into skins_. While the listing runs nothing is ticked, so nothing can be converted.
    Skins->clear();
    jobs_.clear();
    skins_.clear();
    ListNote->setText(tr("Looking for skins in %1...").arg(QFileInfo(path).fileName()));
    // Archives are extracted to list their skins: work for the worker.
    auto jobs = std::make_shared<std::vector<TBatchJob>>();
    // Both lambdas share these vectors: the first fills them on the worker's thread, the second
    // moves them into the window. The members themselves are not touched by the worker.
    auto skins = std::make_shared<std::vector<TBatchSkin>>();
    worker_->Start(
        [from = QStringToPath(path), jobs, skins] {
            *jobs = FindBatchJobs({from}, {});
            *skins = ListBatchSkins(*jobs);
        },
        [this, jobs, skins](std::exception_ptr failure) {
            if (failure) {
                ListNote->setText(tr("No skins listed."));
                const auto [text, detail] = FailureText(failure);
                services_.ReportError(text, detail);
            } else {
                ShowListed(std::move(*jobs), std::move(*skins));
            }
            // Needed after either outcome: ShowListed adds its rows with signals blocked, so no
            // itemChanged has updated the Convert button.
            RefreshChoosePage();
            emit Listed();
        });
    // The worker is running by now, so this greys the source, tick and Convert buttons for the
    // time of the listing.
    RefreshChoosePage();
}

void TBatchWindow::ShowListed(std::vector<TBatchJob> jobs, std::vector<TBatchSkin> skins)
{
    jobs_ = std::move(jobs);
    skins_ = std::move(skins);
    // All jobs come from the single source given to FindBatchJobs, so the first one's root serves
    // for every row. It is empty when nothing was found.
    root_ = jobs_.empty() ? fs::path() : jobs_.front().Root;
    origins_.clear();
    // Without the block, each setCheckState would emit itemChanged and have RefreshChoosePage
    // count all rows again, once for every skin added.
    const QSignalBlocker block(Skins);
    for (const TBatchSkin& skin : skins_) {
        const TBatchJob& job = jobs_[skin.Job];
        // A skin without a name is opened by its own path. A named one is opened through its job's
        // file, and the name then says which skin in it is meant.
        const QString source = PathToQString(skin.Name.empty() ? skin.Skin : job.Skin);
        origins_[skin.Skin] = {source, Utf8ToQString(skin.Name)};
        auto* item = new QTreeWidgetItem(Skins, {Shown(skin.Skin)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setToolTip(0, PathToQString(skin.Skin));
    }
    ListNote->setText(
        skins_.empty() ? tr("No skins here.")
                       : tr("%n skin(s) found. Untick those to leave out.", nullptr, static_cast<int>(skins_.size())));
}

QString TBatchWindow::Shown(const fs::path& skin) const
{
    // What lies outside the source (the page of pictures) is shown whole.
    const fs::path relative = skin.lexically_relative(root_);
    return PathToQString(relative.empty() || *relative.begin() == ".." ? skin : relative);
}

int TBatchWindow::TickedCount() const
{
    int ticked = 0;
    for (int row = 0; row < Skins->topLevelItemCount(); ++row)
        ticked += Skins->topLevelItem(row)->checkState(0) == Qt::Checked ? 1 : 0;
    return ticked;
}

// The one place that derives the state of the choose page. It runs on every tick and text change
// and after each start or end of work that these signals do not cover.
void TBatchWindow::RefreshChoosePage()
{
    const bool idle = !Busy();
    for (QWidget* control : std::initializer_list<QWidget*>{FolderButton, ArchiveButton, TickAll, TickNone})
        control->setEnabled(idle);
    ConvertButton->setEnabled(idle && TickedCount() > 0 && !Output->text().trimmed().isEmpty());
    // Said before it starts, where it matters: a folder with something in it.
    const QString folder = Output->text().trimmed();
    // A missing or empty folder holds nothing to replace, so the note stays hidden for it.
    ReplaceNote->setVisible(!folder.isEmpty() && QFileInfo(folder).isDir() && !QDir(folder).isEmpty());
}

void TBatchWindow::Convert()
{
    std::vector<TBatchSkin> chosen;
    for (int row = 0; row < Skins->topLevelItemCount(); ++row)
        if (Skins->topLevelItem(row)->checkState(0) == Qt::Checked)
            chosen.push_back(skins_[static_cast<std::size_t>(row)]);
    const QString folder = Output->text().trimmed();
    // These are the conditions that enable the button, tested again so that a call that does not
    // come from it starts nothing.
    if (Busy() || chosen.empty() || folder.isEmpty()) return;
    // A relative entry is resolved against the current directory and its dots are removed:
    // out/../new in /home becomes /home/new. The settings below keep the text as entered.
    const fs::path outDir = fs::absolute(QStringToPath(QDir::fromNativeSeparators(folder))).lexically_normal();
    services_.Settings->setValue(kOutputFolderKey, folder);
    services_.Settings->setValue(kGalleryKey, Gallery->isChecked());

    // Asked anew for each batch, so it runs with the options of this moment; the fields set below
    // override whatever they held.
    TBatchOptions options = services_.Options();
    // One skin at a time, so that the one under way is the one shown and a
    // cancel stops right after it.
    options.Workers = 1;
    options.Gallery = Gallery->isChecked();
    options.Cancel = &cancel_;
    // Called with finished false before a skin and true after it. The look at existing output
    // belongs to the first call, since by the second the skin's own files would be found. The
    // image format is captured by value for that look.
    options.OnSkin = [this, format = options.Convert.ImageFormat()](const TBatchSkinDone& skin, bool finished) {
        // On the worker's thread: what the window shows goes over as copies.
        if (!finished) {
            // Whether it replaces what an earlier conversion left there.
            const bool replaces =
                !skin.Output.empty() && (Exists(skin.Output) || Exists(ImageFolderOf(skin.Output, format)));
            // Queued calls arrive in the order they were posted, so replaced_ has its entry before
            // SkinFinished looks for it.
            QMetaObject::invokeMethod(
                this, [this, path = skin.Skin, replaces] { SkinStarted(path, replaces); }, Qt::QueuedConnection);
            return;
        }
        // A failed skin or one without a report gets zero counts; the null test must come before
        // the report is read.
        const TReportCounts notes = skin.Converted && skin.Report ? skin.Report->Counts() : TReportCounts{};
        QMetaObject::invokeMethod(
            this,
            [this, path = skin.Skin, converted = skin.Converted, empty = skin.Empty,
             message = FailureRowText(skin.Message, skin.Detail),
             notes] { SkinFinished(path, converted, empty, message, notes); },
            Qt::QueuedConnection);
    };

    // A cancelled batch leaves the flag set, and the next one would see it at once. It is cleared
    // before the worker starts, so that no later cancel is lost.
    cancel_ = false;
    chosen_ = static_cast<int>(chosen.size());
    done_ = 0;
    Results->clear();
    listed_.clear();
    replaced_.clear();
    chosenSkins_.clear();
    for (const TBatchSkin& skin : chosen)
        chosenSkins_.push_back(skin.Skin);
    Current->setText(tr("Starting..."));
    Count->setText(tr("%1 of %2 done").arg(0).arg(chosen_));
    // One step per finished skin, converted or failed. chosen_ is at least 1 here, which matters
    // because a range of 0 to 0 makes Qt show an endless busy bar.
    Progress->setRange(0, chosen_);
    Progress->setValue(0);
    CancelButton->setEnabled(true);
    CancelButton->setText(tr("Cancel"));
    Pages->setCurrentWidget(ProgressPage);

    // The worker gets its own list of jobs, narrowed to the ticked skins, and never reads jobs_.
    auto jobs = std::make_shared<const std::vector<TBatchJob>>(ChosenBatchJobs(jobs_, chosen));
    auto result = std::make_shared<TBatchResult>();
    // Kept besides the lambdas' copies so that StopForQuit can read the outcome without waiting
    // for the completion call below.
    underWay_ = result;
    // Empty when no page was asked for, which tells StopForQuit that there is none to remove.
    page_ = options.Gallery ? outDir / "index.html" : fs::path();
    worker_->Start([engine = Engine, jobs, outDir, options, result] { *result = engine(*jobs, outDir, options); },
                   [this, result](std::exception_ptr failure) {
                       if (failure) {
                           const auto [text, detail] = FailureText(failure);
                           services_.ReportError(text, detail);
                       }
                       // Runs after a failure too, so the window always leaves the progress page;
                       // the result then holds whatever it had before the exception.
                       ShowSummary(*result);
                   });
}

void TBatchWindow::Cancel()
{
    // With nothing running this does nothing, which lets reject call it unconditionally.
    if (!Busy()) return;
    cancel_ = true;
    // One request is enough; Convert enables the button and restores its caption for the next
    // batch.
    CancelButton->setEnabled(false);
    CancelButton->setText(tr("Stopping after this skin..."));
}

void TBatchWindow::StopForQuit()
{
    if (!Busy()) return;
    cancel_ = true;
    // Blocks the caller until the worker is done. The result is read only afterwards, when no
    // other thread writes to it any more.
    worker_->Wait();
    std::error_code ec;
    // The page is removed only for a batch that was really cut short; one that finished before the
    // flag was noticed keeps it. A failing removal is ignored through the error code.
    if (underWay_ && underWay_->Cancelled && !page_.empty()) fs::remove(page_, ec);
}

void TBatchWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here is refused by Qt, so the pointer shows that the drop would
    // do nothing.
    if (!Busy() && !DroppedSource(event->mimeData()).isEmpty()) AcceptAsCopy(*event);
}

void TBatchWindow::dropEvent(QDropEvent* event)
{
    const QString source = DroppedSource(event->mimeData());
    // Asked again at the drop, as work may have started since the drag came in.
    if (source.isEmpty() || Busy()) return;
    AcceptAsCopy(*event);
    SetSource(source);
}

void TBatchWindow::reject()
{
    // Closed while converting: the skin under way is finished, no other.
    Cancel();
    QDialog::reject();
}

void TBatchWindow::SkinStarted(const fs::path& skin, bool replaces)
{
    // Noted at the start but reported only if the skin converts, as decided in SkinFinished.
    if (replaces) replaced_.insert(skin);
    Current->setText(tr("Converting %1").arg(Shown(skin)));
}

void TBatchWindow::SkinFinished(const fs::path& skin, bool converted, bool empty, const QString& message,
                                const TReportCounts& notes)
{
    // Failed skins count as done too, so chosen_ minus done_ is what a cancel left out.
    ++done_;
    Count->setText(tr("%1 of %2 done").arg(done_).arg(chosen_));
    Progress->setValue(done_);
    // A skin with nothing in it converts, but is no skin to use: apart.
    empty = converted && empty;
    const bool replaced = converted && replaced_.count(skin);
    // The order of the cases matters: a skin with nothing drawn is called that even if it replaced
    // earlier output. Its last column still shows the report's summary, as it did convert.
    AddResult(skin,
              empty       ? tr("Nothing drawn")
              : replaced  ? tr("Converted, replaced")
              : converted ? tr("Converted")
                          : tr("Failed"),
              converted ? TReportWindow::SummaryText(notes) : message);
}

void TBatchWindow::AddResult(const fs::path& skin, const QString& result, const QString& detail)
{
    auto* item = new QTreeWidgetItem(Results, {Shown(skin), result, detail});
    // The first column may show a shortened path, so the full one is stored for opening the skin
    // and for finding its row in ShowSummary.
    item->setData(0, Qt::UserRole, PathToQString(skin));
    item->setToolTip(0, PathToQString(skin));
    item->setToolTip(2, detail);
    // Marks the skin as having a row, so that ShowSummary adds no second one.
    listed_.insert(skin);
}

void TBatchWindow::ShowSummary(const TBatchResult& result)
{
    // Every failure counted has its row with its message, also one that is
    // no skin (the page of pictures); and a cancel names the skins it left.
    for (const TBatchFailure& failure : result.Failures)
        if (!listed_.count(failure.Skin))
            AddResult(failure.Skin, tr("Failed"), FailureRowText(failure.Message, failure.Detail));
    // Comes after the failures, which have entered themselves in listed_; only skins with no
    // outcome at all are left for this.
    for (const fs::path& skin : chosenSkins_)
        if (!listed_.count(skin)) AddResult(skin, tr("Not converted"), tr("The batch was cancelled before it."));
    const std::set<fs::path> empties(result.Empty.begin(), result.Empty.end());
    const std::size_t empty = empties.size();
    // Empty skins are also among the converted: 10 converted with 2 empty reads as 8. The
    // subtraction is unsigned, so it relies on every empty skin being in Converted.
    QString text = tr("Converted: %1, failed: %2.").arg(result.Converted.size() - empty).arg(result.Failures.size());
    if (empty > 0)
        text += " " + tr("Converted with nothing drawn: %n skin(s), listed first.", nullptr, static_cast<int>(empty));
    int replaced = 0;
    for (const fs::path& skin : replaced_)
        replaced += listed_.count(skin) && !empties.count(skin) ? 1 : 0;
    if (replaced > 0) text += " " + tr("Replaced what an earlier conversion left: %n skin(s).", nullptr, replaced);
    // With 10 chosen and 4 finished this gives 6.
    if (result.Cancelled) text += " " + tr("Cancelled: %n skin(s) left out.", nullptr, chosen_ - done_);
    Summary->setText(text);
    // The skins with nothing in them head the list, the way to them short.
    QList<QTreeWidgetItem*> emptyRows;
    // Taking a row moves the next one up into its place, so the number advances only when nothing
    // was taken. Rows A, E, B with E empty: E leaves row 1, B is examined there next, and the list
    // ends as E, A, B. The taken items belong to emptyRows until they are inserted again.
    for (int row = 0; row < Results->topLevelItemCount();) {
        if (empties.count(QStringToPath(Results->topLevelItem(row)->data(0, Qt::UserRole).toString())))
            emptyRows << Results->takeTopLevelItem(row);
        else
            ++row;
    }
    Results->insertTopLevelItems(0, emptyRows);
    Pages->setCurrentWidget(SummaryPage);
    // The output folder may hold files now, so the note about replacing is brought up to date
    // before the choose page is shown again.
    RefreshChoosePage();
    emit Finished();
}

} // namespace o2t
