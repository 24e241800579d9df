/*
 * Defines the program's options once and serves the parser, the help and the manual page from
 * them. AnswerWithoutWindow looks through the raw arguments first and builds an application object
 * and a TCommandLine when help or version is asked for; otherwise it leaves both to the caller.
 * DesktopManualPage reads names, values and descriptions back from the option objects, so a
 * changed text shows in the help and the manual alike. Options for scripts are parsed like the
 * others but flagged as hidden, and both outputs skip them.
 */
#include "app/program/CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "base/SideFiles.h"
#include "base/Version.h"
#include "skin/SkinList.h"

namespace o2t {

namespace {

const char* const kDescription = "Converts Ombrix skins into Tavrin skins and previews the result.";
const char* const kSkinName = "skin";
const char* const kSkinSyntax = "[SKIN]";
// Used for the parser's positional argument and for the SKIN entry of the manual page, which keeps
// the two the same.
std::string SkinText()
{
    return "An Ombrix skin file (*" + std::string(kSkinFileExtension) + "), an archive of skins (" +
           SkinArchiveExtensions("*", ", ") + ") or a folder of skins to open at start.";
}

// The flag does not affect parsing; it keeps the option out of the help, and DesktopManualPage
// tests it too.
QCommandLineOption Hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

std::string Text(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Help is initialized from Parser, so Parser must stay declared before it in the class. Select
// defaults to "-1", a row the screenshot run takes as no selection, since it selects from 0
// upwards.
TCommandLine::TCommandLine()
    : Help(Parser.addHelpOption()),
      Version(QStringList{"v", "version"}, "Print the program's name and version and exit."),
      Screenshot(Hidden({"screenshot", "Save pictures of the windows into DIR and quit.", "DIR"})),
      Select(Hidden({"select", "With --screenshot: select row ROW first.", "ROW", "-1"})),
      BatchSource(Hidden({"batch",
                          "With --screenshot: the batch window on the skins of SOURCE (default: the folder of the "
                          "skin given).",
                          "SOURCE"})),
      SaveAs(Hidden({"save-as", "Save the skin opened as FILE through File > Save and quit.", "FILE"}))
{
    Parser.setApplicationDescription(kDescription);
    Parser.addPositionalArgument(kSkinName, QString::fromStdString(SkinText()), kSkinSyntax);
    // Help is not among these, because addHelpOption has already put it in the parser.
    for (const QCommandLineOption* option : Options())
        Parser.addOption(*option);
}

std::vector<const QCommandLineOption*> TCommandLine::Options() const
{
    // The pointers lead to members of this object and are good as long as it lives in its place.
    return {&Version, &Screenshot, &Select, &BatchSource, &SaveAs};
}

std::optional<int> AnswerWithoutWindow(int argc, char** argv)
{
    bool asked = false;
    // Whole arguments are compared, wherever they stand: "--version" after a skin's name counts,
    // "--versions" does not. This is done by hand because the parser needs an application object,
    // and a process may have one at a time: the caller still has to make its own after an empty
    // answer.
    for (int i = 1; i < argc; ++i)
        for (const char* name : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            asked |= std::strcmp(argv[i], name) == 0;
    if (!asked) return std::nullopt;
    // No window: a core application parses, which needs no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("OmbrixToTavrin");
    QCoreApplication::setApplicationVersion(kProgramVersion);
    TCommandLine commandLine;
    commandLine.Parser.process(app); // prints the help, or a usage error, and exits
    // Version is a plain option that process does not answer itself. Help and usage errors have
    // exited by now, so with both --help and --version the help wins.
    std::printf("%s\n", VersionLine("OmbrixToTavrin").c_str());
    return 0;
}

TManualPage DesktopManualPage(const TCommandLine& commandLine)
{
    TManualPage page;
    page.Name = "OmbrixToTavrin";
    page.Summary = ManualSummary(kDescription);
    page.Synopsis = {"OmbrixToTavrin [OPTIONS] [SKIN]"};

    TManualSection description{"DESCRIPTION", false, {}, {}};
    description.Paragraphs = {
        kDescription,
        "The desktop program opens an Ombrix skin, shows the three pictures its conversion writes (Normal, "
        "Pressed and Inactive) and saves it as a Tavrin skin through File > Save. File > Convert a Batch converts "
        "many skins at once; o2t(1) does the same on the command line."};
    page.Sections.push_back(description);

    TManualSection options{"OPTIONS", false, {}, {}};
    std::vector<const QCommandLineOption*> shown = commandLine.Options();
    // Options() leaves the help out, so it is put in front here to open the list.
    shown.insert(shown.begin(), &commandLine.Help);
    for (const QCommandLineOption* option : shown) {
        if (option->flags() & QCommandLineOption::HiddenFromHelp) continue;
        TManualEntry entry;
        // A name of one letter gets one dash and a longer one two: "v" becomes "-v", "version"
        // becomes "--version".
        for (const QString& name : option->names())
            entry.Names.push_back((name.size() == 1 ? "-" : "--") + Text(name));
        entry.Value = Text(option->valueName());
        entry.Text = Text(option->description());
        options.Entries.push_back(entry);
    }
    // SKIN is a positional argument and not in the option list, so its entry is added by hand,
    // without names.
    options.Entries.push_back({{}, "SKIN", SkinText()});
    page.Sections.push_back(options);

    page.AddText(
        "FILES",
        std::string(kSideFileList) +
            ", the side files, lie in the folder of the program's "
            "executable (after following links). The settings (recent skins, folders, display options) are kept in "
            "~/.config/OmbrixToTavrin/OmbrixToTavrin.conf.");
    page.AddText("SEE ALSO", "o2t(1), the command line.");
    return page;
}

} // namespace o2t
