// o2t compose: the three preview pictures of a skin.

#include "cli/DisplayOptions.h"
#include "cli/SkinSource.h"
#include "cli/Subcommands.h"
#include "image/GraphicUnit.h"
#include "skin/Errors.h"

void AddComposeCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        TSkinSource Skin;
        std::filesystem::path OutDir;
        TDisplayOptions Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand(
        "compose", "Open a skin and write its three state pictures as DIR/normal.png, DIR/pressed.png and "
                   "DIR/inactive.png");
    options->Skin.AddTo(*command);
    command->add_option("-o,--output", options->OutDir, "Folder for the pictures (created when missing)")->required();
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            auto session = MakeCliSession(context);
            options->Display.OpenWith(*session, [&](TSkinSession& s) { options->Skin.Open(s); });
            std::error_code ec;
            std::filesystem::create_directories(options->OutDir, ec);
            const std::pair<const char*, const TPreviewImage*> pictures[] = {
                {"normal", &session->Image1}, {"pressed", &session->Image2}, {"inactive", &session->Image3}};
            for (const auto& [name, image] : pictures) {
                TBitmap picture = image->Picture;
                picture.SetPixelFormat(TPixelFormat::pf24bit);
                SaveImageFile(options->OutDir / name, picture, true);
                context.Out << (options->OutDir / name).string() << ".png\n";
            }
            return 0;
        };
    });
}
