// Opening a skin in the main window, and again after a change on disk: the
// reading on the worker thread, then what the window keeps and shows.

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
    RunInBackground([source, from = QStringToPath(path)] { *source = std::make_unique<const TSkinSource>(from); },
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
                        const QString name =
                            s.RecentPath(index) != s.SkinFile(index) ? Utf8ToQString(s.Names()[index]) : QString();
                        // A reload keeps the element boxes set by hand and the row chosen.
                        RunInBackground(
                            [this, source, index, purpose] {
                                if (purpose == TOpenPurpose::Reload)
                                    session_.Reopen(**source, index);
                                else
                                    session_.OpenSkin(**source, index);
                            },
                            [this, recent, name, purpose] { OpenedSource(recent, name, purpose); },
                            [this, recent, name, purpose, failed](const std::exception& e) {
                                FailedSource(recent, name, purpose);
                                return failed(e);
                            });
                    },
                    failed);
}

void TForm1::OpenedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose)
{
    reload_->Opened(recentPath, skinName, false);
    if (purpose == TOpenPurpose::Open) {
        savedFile_.clear();
        statusNote_.clear();
    } else {
        statusNote_ = tr("Reloaded %1").arg(QFileInfo(recentPath).fileName());
    }
    statusWarning_ = false;
    if (session_.OpenSkinIsEmpty()) {
        statusNote_ = tr("%1 holds no skin element: nothing is drawn and nothing would be converted.")
                          .arg(QFileInfo(recentPath).fileName());
        statusWarning_ = true;
    }
    reload_->Watch(session_.Document.SourceFileFinder());
    Opened(recentPath);
}

void TForm1::FailedSource(const QString& recentPath, const QString& skinName, TOpenPurpose purpose)
{
    // A skin that failed to open changes nothing: the window goes on with
    // the skin it showed. A reload's failure is watched, with the files the
    // failed open had read (the broken image among them), so that the next
    // change (the mistake mended) opens it again.
    if (purpose == TOpenPurpose::Open) return;
    reload_->Opened(recentPath, skinName, true);
    reload_->Watch(session_.FailedOpenSources(), true);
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
    if (!busy_) reload_->Watch(session_.Document.SourceFileFinder());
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

} // namespace o2t
