// The desktop program: the main window over one session whose side files lie
// beside the executable.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include "app/CommandLine.h"
#include "app/TBatchWindow.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TReportWindow.h"
#include "app/UiLanguage.h"
#include "base/SessionPaths.h"
#include "base/Version.h"
#include "session/SkinSession.h"
#include "skin/SkinList.h"

namespace o2t {
namespace {

// Runs the event loop until the signal comes, unless done already says so.
template <class TSender, class TSignal> void WaitFor(const TSender* sender, TSignal signal, bool done)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
}

// The batch window on the skins of a source, listed and then converted
// into a folder that goes again afterwards.
bool TakeBatchScreenshots(TForm1& form, const QString& folder, const QString& source)
{
    const QTemporaryDir output(QDir::temp().filePath("tavrin-skins-XXXXXX"));
    form.BatchConvertClick();
    TBatchWindow& batch = *form.BatchWindow();
    batch.move(form.geometry().topRight() + QPoint(8, 0));
    batch.SetSource(source);
    WaitFor(&batch, &TBatchWindow::Listed, !batch.Busy());
    batch.Output->setText(QDir::toNativeSeparators(output.path()));
    QApplication::processEvents();
    bool saved = batch.grab().save(QDir(folder).filePath("batch.png"));
    batch.Convert();
    WaitFor(&batch, &TBatchWindow::Finished, !batch.Busy());
    QApplication::processEvents();
    saved &= batch.grab().save(QDir(folder).filePath("batch-summary.png"));
    batch.hide();
    return saved;
}

// Saves what the window shows, once per state tab, the report, the batch
// window (on batchSource) and the About box; used by scripts/screenshot.sh and
// scripts/windows-gui-check.sh to look at the program without a person.
int TakeScreenshots(TForm1& form, const QString& folder, int row, const QString& batchSource)
{
    QDir().mkpath(folder);
    if (row >= 0) form.ListBox1->setCurrentRow(row); // as a selection with the keyboard
    const char* names[] = {"normal", "pressed", "inactive"};
    bool saved = true;
    for (int tab = 0; tab < 3; ++tab) {
        form.Tab1->setCurrentIndex(tab);
        QApplication::processEvents();
        saved &= form.grab().save(QDir(folder).filePath(QString("main-%1.png").arg(names[tab])));
    }
    form.Tab1->setCurrentIndex(0);
    form.ShowReportClick();
    TReportWindow* report = form.ReportWindow();
    report->move(form.geometry().bottomLeft() + QPoint(0, 8));
    QApplication::processEvents();
    saved &= report->grab().save(QDir(folder).filePath("report.png"));
    report->hide();
    if (!batchSource.isEmpty()) saved &= TakeBatchScreenshots(form, folder, batchSource);
    TForm2& about = form.Form2();
    about.show();
    QApplication::processEvents();
    saved &= about.grab().save(QDir(folder).filePath("about.png"));
    about.hide();
    return saved ? 0 : 1;
}

} // namespace
} // namespace o2t

int main(int argc, char** argv)
{
    using namespace o2t;
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) return *status;
    QApplication app(argc, argv);
    // The names settings are kept under: ~/.config/OmbrixToTavrin/OmbrixToTavrin.conf,
    // on Windows the registry's HKEY_CURRENT_USER\Software\OmbrixToTavrin\OmbrixToTavrin.
    QApplication::setOrganizationName("OmbrixToTavrin");
    QApplication::setOrganizationDomain("example.org");
    QApplication::setApplicationName("OmbrixToTavrin");
    QApplication::setApplicationVersion(kProgramVersion);
    QGuiApplication::setDesktopFileName("ombrix-to-tavrin");
    const TUiLanguage language(QLocale::system());

    TCommandLine commandLine;
    QCommandLineParser& parser = commandLine.Parser;
    const QCommandLineOption& screenshot = commandLine.Screenshot;
    const QCommandLineOption& select = commandLine.Select;
    const QCommandLineOption& batchSource = commandLine.BatchSource;
    const QCommandLineOption& saveAs = commandLine.SaveAs;
    parser.process(app);

    std::optional<QTemporaryDir> scriptSettings;
    TForm1Services services;
    int errors = 0;
    if (parser.isSet(screenshot) || parser.isSet(saveAs)) {
        // Run by a script: settings of its own, so that the user's recent
        // skins and folders stay as they were; nobody is there to close a
        // dialog, so errors go to the standard error and fail the run, and
        // choices take their first answer.
        services.Settings =
            std::make_shared<QSettings>(scriptSettings.emplace().filePath("settings.ini"), QSettings::IniFormat);
        services.ReportError = [&errors](const QString& caption, const QString& text) {
            std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
            ++errors;
        };
        services.ChooseSkin = [](const QString&, const QStringList&) -> std::optional<int> { return 0; };
        services.ChooseSaveFile = [&](const QString&) -> std::optional<QString> { return parser.value(saveAs); };
    }
    TSkinSession session(DefaultSessionPaths());
    TForm1 form(session, services);
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    if (const QStringList skins = parser.positionalArguments(); !skins.isEmpty()) form.OpenSkinFile(skins.first());

    // The open runs on the worker thread: saving and pictures follow its end.
    if (parser.isSet(saveAs)) {
        WaitFor(&form, &TForm1::CommandFinished, !form.Busy());
        form.S1Click();
        WaitFor(&form, &TForm1::CommandFinished, !form.Busy());
        return errors == 0 ? 0 : 1;
    }
    if (parser.isSet(screenshot)) {
        WaitFor(&form, &TForm1::CommandFinished, !form.Busy());
        QString batch = parser.value(batchSource);
        if (batch.isEmpty() && !parser.positionalArguments().isEmpty()) {
            const QFileInfo skin(parser.positionalArguments().first());
            batch = o2t::HasSkinExtension(skin.fileName().toStdString()) ? skin.path() : skin.filePath();
        }
        return TakeScreenshots(form, parser.value(screenshot), parser.value(select).toInt(), batch) != 0 || errors != 0;
    }
    return QApplication::exec();
}
