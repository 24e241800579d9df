// o2t check: what an open and a save would notice about a skin, without
// writing anything beside it.

#include "cli/DisplayOptions.h"
#include "cli/Json.h"
#include "cli/ReportOutput.h"
#include "cli/SkinOption.h"
#include "cli/Subcommands.h"
#include "convert/UnmappedElements.h"
#include "base/PrivateFolder.h"
#include "base/NativeText.h"

namespace o2t {

void AddCheckCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        TSkinOption Skin;
        bool Json = false;
        TDisplayFlags Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand(
        "check", "Open a skin and print its conversion report (what a conversion would leave out, guess or "
                 "substitute); writes nothing");
    options->Skin.AddTo(*command);
    command->add_flag("--json", options->Json, "Print the report as JSON");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            // "tmp" goes to a folder of our own, so the check leaves no file anywhere.
            const TPrivateFolder work("o2t-check-");
            const auto skin = OpenCliSkin(context, options->Skin, options->Display.Options(), work.Path());
            NoteConversionTable(skin->Document, skin->Settings.Paths);
            if (options->Json) {
                TJsonWriter json(context.Out);
                json.BeginObject();
                json.Field("skin", PathToUtf8(options->Skin.Skin));
                json.Field("title", skin->Document.Title());
                json.Key("report");
                WriteReportJson(json, skin->Document.Report);
                json.EndObject();
            } else {
                context.Out << ReportText(skin->Document.Report);
            }
            return 0;
        };
    });
}

} // namespace o2t
