// o2t's bash completion (for bash-completion 2): the subcommands, each
// one's options, and for every value the kind of file it names.

#include "cli/Documentation.h"

#include <map>
#include <ostream>
#include <string_view>

#include "skin/SkinList.h"

namespace o2t {

namespace {

// The skin file kinds as bash-completion matches them: "@(ini|zip|lzh|lha)".
std::string SkinFiles()
{
    std::string pattern = "_filedir '@(" + std::string(kSkinFileExtension.substr(1));
    for (std::string_view extension : kSkinArchiveExtensions)
        pattern.append("|").append(extension.substr(1));
    return pattern + ")'";
}

// What completes a value, by "COMMAND NAME" (or " NAME" for o2t's own
// options), NAME being the option's first long name or a positional's name.
// A value not listed here (a number, a name inside an archive) completes to
// nothing rather than to files it cannot be.
const std::map<std::string, std::string> kValueKinds = {
    {" data-dir", "_filedir -d"},    {"inspect SKIN", SkinFiles()},      {"image FILE", "_filedir '@(bmp|png)'"},
    {"image output", "_filedir"},    {"compose SKIN", SkinFiles()},      {"compose output", "_filedir -d"},
    {"convert SKIN", SkinFiles()},   {"convert output", "_filedir ssf"}, {"batch DIR", SkinFiles()},
    {"batch output", "_filedir -d"}, {"check SKIN", SkinFiles()},        {"list SKIN", SkinFiles()},
};

std::string KindOf(const std::string& command, const CLI::Option& option)
{
    const std::string name =
        option.nonpositional() ? (option.get_lnames().empty() ? "" : option.get_lnames()[0]) : option.get_name(true);
    for (const std::string& key : {command + " " + name, " " + name})
        if (const auto kind = kValueKinds.find(key); kind != kValueKinds.end()) return kind->second;
    return "";
}

std::vector<std::string> NamesOf(const CLI::Option& option)
{
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames())
        names.push_back("-" + name);
    for (const std::string& name : option.get_lnames())
        names.push_back("--" + name);
    return names;
}

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : separator) + word;
    return text;
}

// The case arm of one subcommand ("" for o2t before its subcommand): a value
// after an option that takes one, else an option after "-", else the
// positional's kind (or, before the subcommand, the subcommands).
void WriteCommand(std::ostream& out, const std::string& command, const std::vector<const CLI::Option*>& options,
                  const std::string& words)
{
    std::vector<std::string> optionNames;
    std::string positional;
    out << "        '" << command << "')\n";
    out << "            case $prev in\n";
    for (const CLI::Option* option : options) {
        if (!option->nonpositional()) {
            if (positional.empty()) positional = KindOf(command, *option);
            continue;
        }
        const std::vector<std::string> names = NamesOf(*option);
        optionNames.insert(optionNames.end(), names.begin(), names.end());
        if (!TakesValue(*option)) continue;
        const std::string kind = KindOf(command, *option);
        out << "                " << Joined(names, "|") << ") " << (kind.empty() ? "" : kind + "; ") << "return ;;\n";
    }
    out << "            esac\n";
    out << "            if [[ $cur == -* ]]; then\n";
    out << "                COMPREPLY=($(compgen -W '" << Joined(optionNames, " ") << "' -- \"$cur\"))\n";
    if (!words.empty()) {
        out << "            else\n";
        out << "                COMPREPLY=($(compgen -W '" << words << "' -- \"$cur\"))\n";
    } else if (!positional.empty()) {
        out << "            else\n";
        out << "                " << positional << '\n';
    }
    out << "            fi\n";
    out << "            ;;\n";
}

} // namespace

void WriteBashCompletion(std::ostream& out, const CLI::App& app)
{
    const std::vector<const CLI::App*> commands = app.get_subcommands([](const CLI::App*) { return true; });
    const std::vector<const CLI::Option*> own = app.get_options();
    std::vector<std::string> commandNames;
    for (const CLI::App* command : commands)
        commandNames.push_back(command->get_name());
    // o2t's own options that take a value: their values are skipped when
    // looking for the subcommand.
    std::vector<std::string> valueOptions;
    for (const CLI::Option* option : own)
        if (TakesValue(*option) && option->nonpositional())
            for (const std::string& name : NamesOf(*option))
                valueOptions.push_back(name);

    out << "# bash completion for " << app.get_name() << ", written by the build from the program's own options.\n";
    out << "_o2t()\n{\n";
    out << "    local cur prev words cword split\n";
    out << "    _init_completion -s || return\n\n";
    out << "    # The subcommand: the first word that is neither an option nor an option's value.\n";
    out << "    local command= i\n";
    out << "    for ((i = 1; i < cword; i++)); do\n";
    out << "        case ${words[i]} in\n";
    if (!valueOptions.empty()) out << "            " << Joined(valueOptions, "|") << ") ((i++)) ;;\n";
    out << "            -*) ;;\n";
    out << "            *) command=${words[i]}; break ;;\n";
    out << "        esac\n";
    out << "    done\n\n";
    out << "    case $command in\n";
    WriteCommand(out, "", own, Joined(commandNames, " "));
    for (const CLI::App* command : commands) {
        // o2t's own options that take a value are taken after the
        // subcommand too; its help and version flags are not.
        std::vector<const CLI::Option*> options = command->get_options();
        for (const CLI::Option* option : own)
            if (option->nonpositional() && TakesValue(*option)) options.push_back(option);
        WriteCommand(out, command->get_name(), options, "");
    }
    out << "    esac\n";
    out << "} &&\n";
    out << "    complete -F _o2t " << app.get_name() << '\n';
}

} // namespace o2t
