/*
 * Carries out the main window's commands and keeps its controls in step with the session. A
 * command goes through Run, which reports an exception and then redraws the view from the
 * session's state. Slow work goes through RunInBackground: it marks the window busy, hands the
 * work to the worker, and finishes inside Run again. While busy_ is set the session belongs to the
 * worker, so the commands that check it return at once. The Refresh methods copy in one direction,
 * from session to controls, and remember what they last showed to avoid needless rebuilding.
 */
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

// The batch window spells the key of the output folder on its own; should the two spellings drift
// apart, the build stops here.
static_assert(std::string_view(TForm1::kOutputFolderKey) == TBatchWindow::kMainOutputFolderKey);

namespace {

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

std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& caption, const QString& text,
                                         const QString& detail)
{
    // The caller owns the box although it has a parent: a QObject destroyed first takes itself off
    // its parent's list, so it is not deleted twice.
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // Messages can hold file names and skin text; as plain text, a "<" in them is shown and not
    // read as markup.
    box->setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) box->setDetailedText(detail);
    return box;
}

void TForm1::ListBox1Select(int row)
{
    if (busy_) return;
    Run([this, row] { session_.ListBox1Click(row); });
}

void TForm1::O1Click()
{
    if (busy_) return;
    // In the folder of the skin open, or else of the one opened last.
    const QString recent = RecentSkins().value(0);
    // With neither a skin open nor a recent one, value(0) gives an empty string and the dialog
    // gets no starting path.
    const std::optional<QString> chosen = services_.ChooseOpenFile(!openedPath_.isEmpty() ? openedPath_ : recent);
    if (!chosen) return;
    OpenSkinFile(*chosen);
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
    // A remembered folder that has since been deleted counts as none, so callers need to test only
    // for an empty string.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void TForm1::OpenOutputFolderClick()
{
    if (busy_) return;
    if (const QString folder = LastOutputFolder(); !folder.isEmpty()) {
        // The target skin saved last is selected while it is still there.
        const QString file = services_.Settings->value(kOutputFileKey).toString();
        // A false result means that nothing could open the folder; the status line then names it,
        // so the user can still find the skin.
        if (!services_.OpenFolder(folder,
                                  !file.isEmpty() && QFileInfo(QDir(folder), file).isFile() ? file : QString())) {
            statusNote_ =
                tr("Nothing on this system opens folders: the skin is in %1").arg(QDir::toNativeSeparators(folder));
            statusWarning_ = false;
        }
    }
    // Run even when no folder was found: one that has vanished since the last refresh makes the
    // button disappear here.
    RefreshStatus();
    RefreshCommands();
}

void TForm1::SetZoom(int factor)
{
    if (busy_) return;
    // The factor must stay from 1 to kMaxZoom, as it also picks the menu entry below: factor 1 is
    // entry 0.
    zoom_ = std::clamp(factor, 1, TImageView::kMaxZoom);
    for (TImageView* view : {Image1, Image2, Image3})
        view->SetZoom(zoom_);
    // The views need their new zoom first, since their places and the scrolled area are worked out
    // from it.
    RefreshPictures();
    RefreshCommands();
    ZoomFactors[static_cast<std::size_t>(zoom_ - 1)]->setChecked(true);
    ZoomText->setText(tr("Zoom %1×").arg(zoom_));
}

int TForm1::FittingZoom() const
{
    // Measured for the tab on show: index 1 is the second picture, 2 the third, and anything else
    // the first.
    const TPreviewImage& shown = Tab1->currentIndex() == 1   ? session_.Image2
                                 : Tab1->currentIndex() == 2 ? session_.Image3
                                                             : session_.Image1;
    const QSize room = ScrollBox1->viewport()->size();
    // Tried from the largest factor down, so the first that fits is the best. Factor 1 is the
    // answer even when the picture does not fit at that size.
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
        // Filled at once, because RefreshStatus hands the window a report only when it differs
        // from the one last shown, and nothing has changed here.
        reportWindow_->ShowReport(session_.Document.Report.Items(), shownSkinOpen_);
        shownReport_ = session_.Document.Report.Items();
    }
    ShowToolWindow(*reportWindow_, *this, *Tab1, first);
}

void TForm1::ChooseNote(int index)
{
    if (busy_) return;
    const std::vector<TReportItem>& items = session_.Document.Report.Items();
    // The index comes from another window's list, so it is checked against the report the session
    // holds now.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    ChooseRow(ReportItemRow(session_.Document, items[static_cast<std::size_t>(index)]));
}

void TForm1::ChooseRow(int row)
{
    if (busy_ || row < 0 || row >= ListBox1->count()) return;
    // The field panel shows the element.
    ListBox1->setFocus();
    // Setting the row that is already current emits no currentRowChanged, so the selection is run
    // directly. For another row the signal does it, and calling it here as well would run it
    // twice.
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
        // The form with an error code does not throw: a path that cannot be examined counts as not
        // there, and no question is asked about it.
        for (const std::filesystem::path& path : {names.OutputPath, names.ImageFolder})
            if (std::error_code ec; std::filesystem::exists(path, ec)) existing << PathToQString(path.filename());
        if (!existing.isEmpty() && !services_.ConfirmReplace(existing)) return;
        // The dialog offers the name last chosen until the next open.
        session_.SaveFileName = QStringToPath(*chosen);
        // The path is copied for the worker. This call returns before the skin is written, so the
        // note and the remembered folder are set in the second function, which runs only after a
        // write that succeeded.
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
        // The UTF-8 bytes are a temporary that lives until the call returns, so the pointer must
        // not be kept beyond it.
        services.ReportError = [this](const QString& text, const QString& detail) {
            ReportError(text.toUtf8().constData(), detail);
        };
        // The boxes of this window set the batch's images, as they set a save's.
        services.Options = [this] {
            TBatchOptions options;
            options.Paths = session_.Paths();
            options.NotShowCaptions = session_.NotShowCaptions();
            options.Convert = session_.ConvertOptions();
            return options;
        };
        services.Settings = services_.Settings;
        // Made at the first use and kept, so that later calls only show it again; as a child of
        // this window it is destroyed with it.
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

void TForm1::Run(const std::function<void()>& command)
{
    // Commands are run from Qt's signals, and an exception must not pass through Qt's event
    // handling. It ends here as an error box, and the view is still refreshed afterwards to show
    // whatever the command changed before it failed.
    try {
        command();
    } catch (const std::exception& e) {
        ReportError(e.what(), Utf8ToQString(ErrorDetail(e)));
    }
    // The session belongs to a step on the worker thread until it ends.
    if (!worker_->Running()) RefreshView();
}

void TForm1::RunInBackground(std::function<void()> work, std::function<void()> then,
                             std::function<bool(const std::exception&)> failed)
{
    // Busy before the work starts, so no command that checks the flag can reach the session in
    // between.
    SetBusy(true);
    worker_->Start(std::move(work),
                   [this, then = std::move(then), failed = std::move(failed)](std::exception_ptr failure) {
                       // Inside Run, so that a failure of the work and an exception from then are
                       // reported alike, and the view follows the session once the step has ended.
                       Run([&] {
                           if (!failure) return then();
                           try {
                               std::rethrow_exception(failure);
                           } catch (const std::exception& e) {
                               // The handler decides about the report: false means it has dealt
                               // with the failure and no error box follows, true lets the
                               // exception go on to Run.
                               if (failed && !failed(e)) return;
                               throw;
                           }
                       });
                       // Opening a skin takes two steps: the first one's then starts the second,
                       // so the worker is running again here. The window stays busy between them,
                       // and CommandFinished is emitted once, after the last.
                       if (worker_->Running()) return; // the command's next step
                       SetBusy(false);
                       emit CommandFinished();
                   });
}

void TForm1::SetBusy(bool busy)
{
    // A chained step finds the window busy already, and nothing is set twice.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    // Needed after a background step too: the refresh inside Run came while busy_ was still set,
    // so the commands have to be worked out again.
    RefreshCommands();
}

void TForm1::ReportError(const char* message, const QString& detail)
{
    services_.ReportError(applicationTitle_, Utf8ToQString(ErrorReportText(message)), detail);
}

void TForm1::RefreshView()
{
    setWindowTitle(Utf8ToQString(session_.Title));
    {
        // Without the block, setting the row would emit currentRowChanged, and the program's own
        // choice would be taken for the user's and run ListBox1Select.
        const QSignalBlocker block(ListBox1);
        // Refilled only when the names differ, since clearing the list would lose its scroll
        // position at every command.
        if (session_.Document.Rows != shownRows_) {
            ListBox1->clear();
            // A long name is cut in its row: the tooltip shows it whole.
            for (const AnsiString& row : session_.Document.Rows) {
                // Giving the list as parent both appends the item and hands over its ownership.
                auto* item = new QListWidgetItem(AnsiToQString(row), ListBox1);
                item->setToolTip(item->text());
            }
            shownRows_ = session_.Document.Rows;
        }
        // Compared after the refill, which leaves no current row, so the session's choice is
        // marked again.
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
    // Grows to the far corner of the visible pictures only; with none visible it stays 0 by 0 and
    // there is nothing to scroll.
    QSize extent(0, 0);
    for (auto [view, image] : pictures) {
        view->SetPicture(ToQImage(image->Picture));
        // In whole screen pixels per picture pixel, as the view paints.
        const QSize origin = view->ShownSize({image->Left, image->Top});
        view->setGeometry(
            QRect(QPoint(origin.width(), origin.height()), view->ShownSize({image->Width, image->Height})));
        view->setVisible(image->Visible);
        view->setAccessibleDescription(PictureDescription(image->Picture));
        // QRect's right() is left + width - 1, hence the 1 added: a picture at 10 that is 100 wide
        // has right() 109 and needs 110.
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
    // After the texts are set, as each follower's place depends on the width its label has just
    // taken. The designed left comes from the table and not from the control, which an earlier
    // call may have moved.
    KeepRightOf(Label4, Label3, Form1Place("Label4").Designed.left());
    KeepRightOf(Label6, Label5, Form1Place("Label6").Designed.left());
    KeepRightOf(Shape1, Label9, Form1Place("Shape1").Designed.left());
    KeepRightOf(Shape2, Label10, Form1Place("Shape2").Designed.left());
    // Setting the text again would send the cursor and the scrolling back to the start, so it is
    // done only for a new text.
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
    // Shown only for a skin saved since the last one was opened; a reload keeps savedFile_, and so
    // the button. The remembered folder alone is not enough, as it may stem from an earlier run.
    OpenFolderButton->setVisible(!savedFile_.isEmpty() && !folder.isEmpty());
    OpenFolderButton->setToolTip(QDir::toNativeSeparators(folder));

    // The report's summary, once a skin has been opened; the report window
    // follows the session whenever it is open.
    const std::vector<TReportItem>& items = session_.Document.Report.Items();
    // A skin without any element has no rows but may still have notes, and then counts as open.
    const bool skinOpen = !session_.Document.Rows.empty() || !items.empty();
    ReportButton->setVisible(skinOpen);
    ReportButton->setText(TReportWindow::SummaryText(items.size()));
    ReportButton->setAccessibleName(tr("Conversion report: %1").arg(ReportButton->text()));
    ReportButton->setIcon(
        style()->standardIcon(items.empty() ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxWarning));
    // Compared before the two fields below take the new values; the other way round no change
    // would be seen and the report window would keep its old list.
    if (reportWindow_ && (items != shownReport_ || skinOpen != shownSkinOpen_))
        reportWindow_->ShowReport(items, skinOpen);
    shownReport_ = items;
    shownSkinOpen_ = skinOpen;
}

} // namespace o2t
