// The desktop program: the main window over one session whose side files lie
// beside the executable.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TReportWindow.h"
#include "app/UiLanguage.h"
#include "base/SessionPaths.h"
#include "base/Version.h"
#include "session/SkinSession.h"

namespace o2t {
namespace {

// Saves what the window shows, once per state tab, the report and the About box; used
// by scripts/screenshot.sh to look at the program without a person.
int TakeScreenshots(TForm1& form, const QString& folder, int row)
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
    QApplication app(argc, argv);
    // The names settings are kept under: ~/.config/OmbrixToTavrin/OmbrixToTavrin.conf.
    QApplication::setOrganizationName("OmbrixToTavrin");
    QApplication::setOrganizationDomain("example.org");
    QApplication::setApplicationName("OmbrixToTavrin");
    QApplication::setApplicationVersion(kProgramVersion);
    QGuiApplication::setDesktopFileName("ombrix-to-tavrin");
    const TUiLanguage language(QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription("Converts Ombrix skins into Tavrin skins and previews the result.");
    parser.addHelpOption();
    parser.addPositionalArgument("skin",
                                 "An Ombrix skin file (*.ini), an archive of skins (*.zip, *.lzh) or a "
                                 "folder of skins to open at start.",
                                 "[SKIN]");
    QCommandLineOption screenshot("screenshot", "Save pictures of the windows into DIR and quit.", "DIR");
    screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption select("select", "With --screenshot: select row ROW first.", "ROW", "-1");
    select.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshot);
    parser.addOption(select);
    parser.process(app);

    TSkinSession session(DefaultSessionPaths());
    TForm1 form(session);
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    if (const QStringList skins = parser.positionalArguments(); !skins.isEmpty()) form.OpenSkinFile(skins.first());

    if (parser.isSet(screenshot)) {
        // The open runs on the worker thread: the pictures follow its end.
        QEventLoop opening;
        QObject::connect(&form, &TForm1::CommandFinished, &opening, &QEventLoop::quit);
        if (form.Busy()) opening.exec();
    }

    if (parser.isSet(screenshot)) return TakeScreenshots(form, parser.value(screenshot), parser.value(select).toInt());
    return QApplication::exec();
}
