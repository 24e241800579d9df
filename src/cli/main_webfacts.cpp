// Writes facts.js, what the web page knows of the program, taken from the
// program itself so the page keeps no copies: its name and version, the
// endings of the skins it opens, the side files and the bundled fonts the
// worker puts beside it, the command line flags of the page's check boxes,
// and the batch's progress line.
//
//   o2t-webfacts SIDE-FILE... > facts.js

#include <iostream>
#include <sstream>

#include "base/Version.h"
#include "cli/BatchProgress.h"
#include "cli/Commands.h"
#include "cli/DisplayOptions.h"
#include "cli/Json.h"
#include "cli/Subcommands.h"
#include "preview/BundledFonts.h"
#include "skin/SkinList.h"

namespace {

using namespace o2t;

// The flag of the batch command that sets one display field, found by
// parsing each of its flags alone.
std::string FlagSetting(bool TDisplayFlags::*field)
{
    CLI::App probe;
    TDisplayFlags flags;
    flags.AddTo(probe);
    for (const CLI::Option* option : probe.get_options()) {
        if (option == probe.get_help_ptr() || option->get_lnames().empty()) continue;
        const std::string name = "--" + option->get_lnames().front();
        TDisplayFlags parsed;
        CLI::App one;
        parsed.AddTo(one);
        one.parse(std::vector<std::string>{name});
        if (parsed.*field) return name;
    }
    throw std::runtime_error("no flag sets a display field");
}

// A flag the batch command must have.
std::string BatchFlag(const std::string& name)
{
    TCliContext context{std::cout, std::cerr, {}};
    TCommandAction action;
    std::filesystem::path dataDir;
    const auto app = MakeO2tApp(context, action, dataDir);
    if (!app->get_subcommand("batch")->get_option_no_throw(name)) throw std::runtime_error("o2t batch has no " + name);
    return name;
}

} // namespace

int main(int argc, char** argv)
try {
    std::ostringstream text;
    TJsonWriter json(text);
    json.BeginObject();
    json.Field("name", std::string(kProgramName));
    json.Field("version", std::string(kProgramVersion));
    json.Key("skinFile").String(kSkinFileExtension);
    json.Key("archives").BeginArray();
    for (std::string_view ending : kSkinArchiveExtensions)
        json.String(ending);
    json.EndArray();
    json.Key("sideFiles").BeginArray();
    for (int i = 1; i < argc; ++i)
        json.String(argv[i]);
    json.EndArray();
    json.Key("fonts").BeginArray();
    for (const TBundledFont& font : BundledFonts())
        json.String(font.File);
    json.EndArray();
    json.Key("flags").BeginObject();
    json.Field("showBars", FlagSetting(&TDisplayFlags::ShowBars));
    json.Field("showAnalyzer", FlagSetting(&TDisplayFlags::ShowAnalyzer));
    json.Field("allCaptions", FlagSetting(&TDisplayFlags::AllCaptions));
    json.Field("noAlphaPriority", FlagSetting(&TDisplayFlags::NoAlphaPriority));
    json.Field("bmp", BatchFlag("--bmp"));
    json.Field("gallery", BatchFlag("--gallery"));
    json.EndObject();
    // The page finds the two numbers where these stand.
    json.Field("progress", BatchProgressText(1111, 2222));
    json.EndObject();
    std::cout << "// Written by the build (o2t-webfacts): what the page knows of the program.\n"
              << "'use strict';\nconst o2tFacts = " << text.str() << ";\n";
    return 0;
} catch (const std::exception& e) {
    std::cerr << "o2t-webfacts: " << e.what() << '\n';
    return 1;
}
