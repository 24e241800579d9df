// The desktop program: the main window over one session whose side files lie
// beside the executable.

#include <QApplication>
#include <QLocale>

#include "app/program/CommandLine.h"
#include "app/program/ScriptedRuns.h"
#include "app/window/TForm1.h"
#include "app/program/UiLanguage.h"
#include "base/SessionPaths.h"
#include "base/Version.h"
#include "session/SkinSession.h"

int main(int argc, char** argv)
{
    using namespace o2t;
    // Answered before QApplication exists, so this path needs no display; an empty result goes on
    // to the window.
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) return *status;
    QApplication app(argc, argv);
    // The names settings are kept under: ~/.config/OmbrixToTavrin/OmbrixToTavrin.conf,
    // on Windows the registry's HKEY_CURRENT_USER\Software\OmbrixToTavrin\OmbrixToTavrin.
    QApplication::setOrganizationName("OmbrixToTavrin");
    QApplication::setOrganizationDomain("example.org");
    QApplication::setApplicationName("OmbrixToTavrin");
    QApplication::setApplicationVersion(kProgramVersion);
    QGuiApplication::setDesktopFileName("ombrix-to-tavrin");
    // Built after the application, which installTranslator needs, and before the form, whose texts
    // are taken when it is made.
    const TUiLanguage language(QLocale::system());

    TCommandLine commandLine;
    QCommandLineParser& parser = commandLine.Parser;
    TScriptedRuns script(commandLine);
    // Scripted() counts only from here on. On a bad option or a help request, process() ends the
    // program itself.
    parser.process(app);

    // Declared before the form, which uses it, so that it is destroyed after it.
    TSkinSession session(DefaultSessionPaths());
    TForm1 form(session, script.Scripted() ? script.Services() : TForm1Services());
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    if (const QStringList skins = parser.positionalArguments(); !skins.isEmpty()) form.OpenSkinFile(skins.first());
    // A scripted run returns its own exit status here, once the skin has been opened, instead of
    // entering the event loop below.
    if (script.Scripted()) return script.Run(form);
    return QApplication::exec();
}
