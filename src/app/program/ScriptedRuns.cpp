/*
 * Runs the main window for a script, with nobody at the screen, and turns the outcome into an exit
 * status. Scripted tells whether the command line asks for such a run, Services gives the window
 * answers that need no person, and Run waits for the opening skin, then saves it or takes pictures
 * of the windows. The error callback counts into this object and the save callback reads its
 * command line, so it must outlive the window that holds them. Work goes on in the background, so
 * a step that needs its result waits for a signal first.
 */
#include "app/program/ScriptedRuns.h"

#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>

#include "app/batch/TBatchWindow.h"
#include "app/about/TForm2.h"
#include "app/report/TReportWindow.h"
#include "skin/SkinList.h"

namespace o2t {
namespace {

// Runs the event loop until the signal comes, unless done already says so.
template <class TSender, class TSignal> void WaitFor(const TSender* sender, TSignal signal, bool done)
{
    // The caller works out done before the call. If the work has already ended, no further signal
    // may come, and exec would wait for good.
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
}

// The batch window on the skins of a source, listed and then converted
// into a folder that goes again afterwards.
bool TakeBatchScreenshots(TForm1& form, const QString& folder, const QString& source)
{
    // The X's are replaced by random characters, and the folder is deleted with its contents when
    // this object goes at the end of the function.
    const QTemporaryDir output(QDir::temp().filePath("tavrin-skins-XXXXXX"));
    form.BatchConvertClick();
    TBatchWindow& batch = *form.BatchWindow();
    batch.move(form.geometry().topRight() + QPoint(8, 0));
    batch.SetSource(source);
    WaitFor(&batch, &TBatchWindow::Listed, !batch.Busy());
    // Set before Convert, which writes into the folder named here.
    batch.Output->setText(QDir::toNativeSeparators(output.path()));
    // Lets waiting layout and paint events run, so that the picture shows the new state.
    QApplication::processEvents();
    bool saved = batch.grab().save(QDir(folder).filePath("batch.png"));
    batch.Convert();
    WaitFor(&batch, &TBatchWindow::Finished, !batch.Busy());
    QApplication::processEvents();
    // The &= keeps an earlier failure while still taking the picture.
    saved &= batch.grab().save(QDir(folder).filePath("batch-summary.png"));
    batch.hide();
    return saved;
}

// Saves what the window shows, once per state tab, the report, the batch
// window (on batchSource) and the About box.
int TakeScreenshots(TForm1& form, const QString& folder, int row, const QString& batchSource)
{
    // A folder that cannot be made shows up below, as the pictures then fail to save and the
    // status becomes 1.
    QDir().mkpath(folder);
    if (row >= 0) form.ListBox1->setCurrentRow(row); // as a selection with the keyboard
    // In the order of the tabs: tab 1 is saved as "main-pressed.png".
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
    // Without a source the batch pictures are left out, which does not count as a failure.
    if (!batchSource.isEmpty()) saved &= TakeBatchScreenshots(form, folder, batchSource);
    TForm2& about = form.Form2();
    about.show();
    QApplication::processEvents();
    saved &= about.grab().save(QDir(folder).filePath("about.png"));
    about.hide();
    return saved ? 0 : 1;
}

} // namespace

TScriptedRuns::TScriptedRuns(const TCommandLine& commandLine) : commandLine_(commandLine) {}

bool TScriptedRuns::Scripted() const
{
    // The row and batch source options do not make a run scripted by themselves; they refine
    // --screenshot.
    return commandLine_.Parser.isSet(commandLine_.Screenshot) || commandLine_.Parser.isSet(commandLine_.SaveAs);
}

TForm1Services TScriptedRuns::Services()
{
    TForm1Services services;
    // The settings file lies in a directory that settings_ holds, apart from the user's own
    // settings. Another call would replace that directory, so call this once per run.
    services.Settings = std::make_shared<QSettings>(settings_.emplace().filePath("settings.ini"), QSettings::IniFormat);
    services.ReportError = [this](const QString& caption, const QString& text, const QString& detail) {
        // A text "Cannot open" with the detail "no access" is printed as "Cannot open (no
        // access)".
        const QString shown = detail.isEmpty() ? text : text + " (" + detail + ")";
        std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), shown.toUtf8().constData());
        ++errors_;
    };
    services.ChooseSkin = [](const QString&, const QStringList&) -> std::optional<int> { return 0; };
    services.ChooseSaveFile = [this](const QString&) -> std::optional<QString> {
        return commandLine_.Parser.value(commandLine_.SaveAs);
    };
    return services;
}

int TScriptedRuns::Run(TForm1& form)
{
    // The open runs on the worker thread: saving and pictures follow its end.
    WaitFor(&form, &TForm1::CommandFinished, !form.Busy());
    if (commandLine_.Parser.isSet(commandLine_.SaveAs)) {
        // Saving is a command of its own with its own end, hence the second wait before the errors
        // are counted. When both options are given, the run ends here without pictures.
        form.S1Click();
        WaitFor(&form, &TForm1::CommandFinished, !form.Busy());
        return errors_ == 0 ? 0 : 1;
    }
    QString batch = commandLine_.Parser.value(commandLine_.BatchSource);
    if (batch.isEmpty() && !commandLine_.Parser.positionalArguments().isEmpty()) {
        const QFileInfo skin(commandLine_.Parser.positionalArguments().first());
        // For "skins/blue/skin.ini" the batch gets the folder "skins/blue"; an archive or a folder
        // is taken as it is.
        batch = HasSkinExtension(skin.fileName().toStdString()) ? skin.path() : skin.filePath();
    }
    // The comparison gives 1 or 0 as the status: a picture that was not saved or a reported error
    // is enough for 1.
    return TakeScreenshots(form, commandLine_.Parser.value(commandLine_.Screenshot),
                           commandLine_.Parser.value(commandLine_.Select).toInt(), batch) != 0 ||
           errors_ != 0;
}

} // namespace o2t
