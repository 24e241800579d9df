// o2t's manual page: the help of the program and of each subcommand, one
// subsection per subcommand.

#include "cli/Documentation.h"

#include "base/SideFiles.h"

namespace o2t {

namespace {

// The filter that accepts everything matters: without one, CLI11 returns only the subcommands a
// parse has selected, and the manual is written without parsing a command line.
std::vector<const CLI::App*> Subcommands(const CLI::App& app)
{
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// An option as the help shows it: its names, its value, and its text.
TManualEntry Entry(const CLI::Option& option)
{
    TManualEntry entry;
    for (const std::string& name : option.get_snames())
        entry.Names.push_back("-" + name);
    for (const std::string& name : option.get_lnames())
        entry.Names.push_back("--" + name);
    // A purely positional argument has neither short nor long names, so its positional name stands
    // in and Names is never left empty.
    if (entry.Names.empty()) entry.Names.push_back(option.get_name(true));
    // A flag has type size 0 and gets no value. A positional gets none either, since its name
    // already stands for the value.
    if (option.get_type_size() > 0 && option.nonpositional()) entry.Value = option.get_type_name();
    entry.Text = option.get_description();
    if (option.get_items_expected_max() > 1 && option.get_positional()) entry.Text += " (one or more)";
    return entry;
}

std::vector<TManualEntry> Entries(const CLI::App& app)
{
    std::vector<TManualEntry> entries;
    for (const CLI::Option* option : app.get_options())
        entries.push_back(Entry(*option));
    return entries;
}

// "o2t batch [OPTIONS] DIR... -o TEXT": the subcommand's positionals and
// the options it requires.
std::string SynopsisOf(const CLI::App& app, const CLI::App& command)
{
    // With the app o2t and a command batch that takes a required, repeatable DIR and a required
    // -o, the line grows from "o2t batch [OPTIONS]" to "o2t batch [OPTIONS] DIR..." and then gains
    // " -o TEXT".
    std::string line = app.get_name() + " " + command.get_name() + " [OPTIONS]";
    for (const CLI::Option* option : command.get_options()) {
        if (!option->get_positional()) continue;
        const std::string name = option->get_name(true);
        // Brackets mark a positional that may be left out; the dots for repetition follow the
        // bracket, as in "[DIR]...".
        line += " " + (option->get_required() ? name : "[" + name + "]");
        if (option->get_items_expected_max() > 1) line += "...";
    }
    // A second pass puts the required options after all positionals, whatever order they were
    // registered in. Optional ones are covered by "[OPTIONS]".
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_positional() || !option->get_required()) continue;
        const auto& names = option->get_snames();
        // The first short name wins; the long one is used only when there is no short one, so
        // "-o,--output" shows as "-o".
        line += " " + (names.empty() ? "--" + option->get_lnames().front() : "-" + names.front());
        if (TakesValue(*option)) line += " " + option->get_type_name();
    }
    return line;
}

} // namespace

TManualPage O2tManualPage(const CLI::App& app)
{
    TManualPage page;
    page.Name = app.get_name();
    page.Summary = ManualSummary(app.get_description());
    page.Synopsis.push_back(app.get_name() + " [OPTIONS] COMMAND [COMMAND OPTIONS]");
    for (const CLI::App* command : Subcommands(app))
        page.Synopsis.push_back(SynopsisOf(app, *command));

    TManualSection description{"DESCRIPTION", false, {}, {}};
    description.Paragraphs.push_back(app.get_description());
    description.Paragraphs.push_back("The options of o2t itself may stand before or after the command.");
    page.Sections.push_back(description);
    page.Sections.push_back({"OPTIONS", false, {}, Entries(app)});

    page.Sections.push_back({"COMMANDS", false, {}, {}});
    // These follow the COMMANDS heading directly because they are its subsections, marked by the
    // true flag; a section added in between would take them over.
    for (const CLI::App* command : Subcommands(app))
        page.Sections.push_back(
            {app.get_name() + " " + command->get_name(), true, {command->get_description()}, Entries(*command)});

    page.AddText("FILES",
                 std::string(kSideFileList) +
                     ", the side files, lie in the folder of the program's "
                     "executable (after following links), unless --data-dir names another. The working file \"tmp\" is "
                     "written there when that folder is writable, otherwise below ~/.cache/ombrix-to-tavrin/.");
    page.AddText("SEE ALSO", "OmbrixToTavrin(1), the desktop program.");
    return page;
}

} // namespace o2t
