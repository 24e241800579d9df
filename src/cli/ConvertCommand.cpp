// o2t convert: one skin converted, as File > Save does.

#include "cli/DisplayOptions.h"
#include "cli/Subcommands.h"

void AddConvertCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        std::filesystem::path Skin;
        std::filesystem::path Output;
        bool Bmp = false;
        TDisplayOptions Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand("convert", "Convert a skin into a target skin file and its image folder");
    command->add_option("SKIN", options->Skin, "The skin setting file (.ini)")->required();
    command->add_option("-o,--output", options->Output,
                        "The target skin file (default: the skin's path with the extension .ssf)");
    command->add_flag("--bmp", options->Bmp, "Write BMP images instead of PNG");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            auto session = MakeCliSession(context);
            session->CheckBox6 = !options->Bmp;
            options->Display.OpenWith(*session, options->Skin);
            std::filesystem::path output = options->Output;
            if (output.empty()) {
                output = session->SaveFileName;
                output += ".ssf";
            }
            session->WriteTargetSkin(output);
            for (const auto& file : session->SavedFiles) context.Out << file.string() << '\n';
            return 0;
        };
    });
}
