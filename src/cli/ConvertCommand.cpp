// o2t convert: one skin converted, as File > Save does.

#include "cli/DisplayOptions.h"
#include "cli/ReportOutput.h"
#include "cli/SkinSource.h"
#include "cli/Subcommands.h"

void AddConvertCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        TSkinSource Skin;
        std::filesystem::path Output;
        bool Bmp = false;
        bool Report = false;
        TDisplayOptions Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand("convert", "Convert a skin into a target skin file and its image folder");
    options->Skin.AddTo(*command);
    command->add_option("-o,--output", options->Output,
                        "The target skin file (default: the skin's path with the extension .ssf; for an "
                        "archive, beside it)");
    command->add_flag("--bmp", options->Bmp, "Write BMP images instead of PNG");
    command->add_flag("--report", options->Report, "Write the conversion report beside the output as OUT.report.txt");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            auto session = MakeCliSession(context);
            session->CheckBox6 = !options->Bmp;
            options->Display.OpenWith(*session, [&](TSkinSession& s) { options->Skin.Open(s); });
            std::filesystem::path output = options->Output;
            if (output.empty()) {
                output = session->SaveFileName;
                output += ".ssf";
            }
            session->WriteTargetSkin(output);
            for (const auto& file : session->SavedFiles) context.Out << file.string() << '\n';
            if (options->Report) {
                const std::filesystem::path report = ReportFileFor(session->SavedFiles.back());
                WriteReportFile(report, session->Report);
                context.Out << report.string() << '\n';
            }
            context.Out << ReportSummary(session->Report.Counts()) << '\n';
            return 0;
        };
    });
}
