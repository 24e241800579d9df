// o2t compose: the three preview pictures of a skin.

#include "cli/DisplayOptions.h"
#include "cli/SkinOption.h"
#include "cli/Subcommands.h"
#include "image/GraphicUnit.h"
#include "base/Errors.h"
#include "base/NativeText.h"
#include "cli/PathOption.h"

namespace o2t {

// Registers the options and a callback that only stores the work; the skin is opened when RunO2t
// calls the action, after the global options are known.
void AddComposeCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        TSkinOption Skin;
        std::filesystem::path OutDir;
        TDisplayFlags Display;
    };
    // Shared ownership keeps the options alive after this function returns: the parser writes into
    // them, and the closures read them later.
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand(
        "compose", "Open a skin and write its three state pictures as DIR/normal.png, DIR/pressed.png and "
                   "DIR/inactive.png");
    options->Skin.AddTo(*command);
    AddPathOption(*command, "-o,--output", options->OutDir, "Folder for the pictures (created when missing)")
        ->required();
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            // Relies on the default preview argument, Composed; with Skipped the three state
            // bitmaps would not be filled.
            const auto skin = OpenCliSkin(context, options->Skin, options->Display.Options());
            std::error_code ec;
            // A folder that already exists is no error. The code in ec is not read, so a folder
            // that cannot be created does not end the command at this point.
            std::filesystem::create_directories(options->OutDir, ec);
            const std::pair<const char*, const TBitmap*> pictures[] = {{"normal", &skin->States.Normal},
                                                                       {"pressed", &skin->States.Pressed},
                                                                       {"inactive", &skin->States.Inactive}};
            for (const auto& [name, state] : pictures) {
                // Works on a copy, since the change to 24 bits must not touch the state bitmap
                // held by the opened skin.
                TBitmap picture = *state;
                picture.SetPixelFormat(TPixelFormat::pf24bit);
                SaveImageFile(options->OutDir / name, picture, TImageFormat::Png);
                context.Out << PathToUtf8(options->OutDir / name) << ".png\n";
            }
            return 0;
        };
    });
}

} // namespace o2t
