// o2t convert: one skin converted, as File > Save does.

#include "cli/DisplayOptions.h"
#include "cli/ReportOutput.h"
#include "cli/SkinOption.h"
#include "convert/Converter.h"
#include "cli/Subcommands.h"
#include "base/NativeText.h"
#include "cli/PathOption.h"

namespace o2t {

void AddConvertCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        TSkinOption Skin;
        std::filesystem::path Output;
        bool Bmp = false;
        bool Report = false;
        TDisplayFlags Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand("convert", "Convert a skin into a target skin file and its image folder");
    options->Skin.AddTo(*command);
    AddPathOption(*command, "-o,--output", options->Output,
                  "The target skin file (default: the skin's path with the extension .ssf; for an "
                  "archive, beside it)");
    command->add_flag("--bmp", options->Bmp, "Write BMP images instead of PNG");
    command->add_flag("--report", options->Report, "Write the conversion report beside the output as OUT.report.txt");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            const auto skin = OpenCliSkin(context, options->Skin, options->Display.Options(), {}, TCliPreview::Skipped);
            std::filesystem::path output = options->Output;
            if (output.empty()) {
                output = skin->Document.ProposedSaveName();
                output += ".ssf";
            }
            TConvertOptions convert;
            convert.Display = skin->Display;
            convert.SaveAsPng = !options->Bmp;
            // The window's Save dialog offers only folders that exist; here,
            // as in a batch, the output's folder may be new.
            convert.CreateOutputFolder = true;
            // Nothing is composed again: the pictures' memory serves the encoding.
            convert.ReleasePictures = true;
            std::vector<std::filesystem::path> written;
            ConvertSkin(skin->Document, skin->Composer, skin->Settings.Paths, output, convert, written);
            for (const auto& file : written)
                context.Out << PathToUtf8(file) << '\n';
            if (options->Report) {
                const std::filesystem::path report = ReportFileFor(written.back());
                WriteReportFile(report, skin->Document.Report);
                context.Out << PathToUtf8(report) << '\n';
            }
            context.Out << ReportSummary(skin->Document.Report.Counts());
            // Converted as any file is, but a blank skin: said where it is seen.
            if (skin->Document.Empty()) context.Out << "; nothing in the skin: no element";
            context.Out << '\n';
            return 0;
        };
    });
}

} // namespace o2t
