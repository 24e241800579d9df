// o2t batch: every skin below some folders converted into the same relative
// places below one output folder, several at a time, by the batch engine.

#include <algorithm>
#include <iostream>

#include "base/Errors.h"
#include "cli/BatchProgress.h"
#include "cli/DisplayOptions.h"
#include "cli/ReportOutput.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "convert/BatchEngine.h"
#include "skin/SkinList.h"
#include "base/NativeText.h"
#include "base/SideBySide.h"
#include "cli/PathOption.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

TProgressStyle ProgressStyle(const TCliContext& context)
{
    if (&context.Err != &std::cerr) return TProgressStyle::None;
#ifdef __EMSCRIPTEN__
    // The page's worker hears standard error a whole line at a time.
    return TProgressStyle::Lines;
#else
    return StandardErrorIsTerminal() ? TProgressStyle::Redrawn : TProgressStyle::None;
#endif
}

} // namespace

void AddBatchCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        std::vector<fs::path> Roots;
        fs::path OutDir;
        unsigned Jobs = 0;
        bool Bmp = false;
        bool Report = false;
        bool Gallery = false;
        TDisplayFlags Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand("batch", "Convert every " + std::string(kSkinFileExtension) +
                                                    " skin below the given folders, and every skin of the " +
                                                    SkinArchiveExtensions("", ", ") +
                                                    " archives there, into the same relative place below OUTDIR");
    AddPathOption(*command, "DIR", options->Roots, "Folders (or skin files, or archives) to convert")->required();
    AddPathOption(*command, "-o,--output", options->OutDir, "The output folder")->required();
    command
        ->add_option("-j,--jobs", options->Jobs,
                     "Skins converted at a time, and threads at work (default: the cores the program may run on)")
        ->check(CLI::Range(1u, 256u));
    command->add_flag("--bmp", options->Bmp, "Write BMP images instead of PNG");
    command->add_flag("--report", options->Report,
                      "Write each skin's conversion report beside its output as OUT.report.txt");
    command->add_flag("--gallery", options->Gallery,
                      "Also write OUTDIR/index.html, a page with every skin's main images, report and notes, "
                      "or the message it failed with");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            const fs::path outDir = fs::absolute(options->OutDir).lexically_normal();
            const std::vector<TBatchJob> jobs = FindBatchJobs(options->Roots, outDir);
            // The side file's error, if any, once for the whole batch.
            const TReadSettings settings = CliReadSettings(context);

            TBatchOptions batch;
            batch.Paths = settings.Paths;
            batch.NotShowCaptions = settings.NotShowCaptions;
            batch.Convert.Display = options->Display.Options();
            batch.Convert.SaveAsPng = !options->Bmp;
            batch.Gallery = options->Gallery;
            const unsigned granted = options->Jobs ? options->Jobs : UsableProcessors();
            batch.Workers = std::min<unsigned>(granted, std::max<std::size_t>(jobs.size(), 1));
            // -j counts threads as well as skins: while every worker converts
            // a skin, or where one thread is all that was granted, a save
            // encodes its main images one after the other.
            batch.Convert.Encoding =
                batch.Workers > 1 || granted <= 1 ? TMainImageEncoding::OneByOne : TMainImageEncoding::SideBySide;
            if (options->Report)
                batch.OnSkin = [](const TBatchSkinDone& skin, bool finished) {
                    if (finished && skin.Converted) WriteReportFile(ReportFileFor(skin.Output), *skin.Report);
                };
            TProgressLine progress(context.Err, ProgressStyle(context));
#ifdef __EMSCRIPTEN__
            // The page counts skins, not archives: each archive's skins are
            // listed first (the extraction is kept for the conversion).
            std::vector<TBatchJob> listed = jobs;
            const std::size_t skins = ListBatchSkins(listed).size();
            std::size_t skinsDone = 0;
            auto report = std::move(batch.OnSkin);
            batch.OnSkin = [&, report](const TBatchSkinDone& skin, bool finished) {
                if (report) report(skin, finished);
                if (finished) progress.Show(++skinsDone, skins);
            };
            const TBatchResult result = RunBatch(listed, outDir, batch);
#else
            batch.OnProgress = [&progress](std::size_t done, std::size_t all) { progress.Show(done, all); };
            const TBatchResult result = RunBatch(jobs, outDir, batch);
#endif
            progress.End();
            // Skins with nothing in them converted, but not well: they are
            // counted and listed apart.
            context.Out << "converted: " << result.Converted.size() - result.Empty.size();
            if (!result.Empty.empty()) context.Out << ", with nothing in them: " << result.Empty.size();
            context.Out << ", failed: " << result.Failures.size() << '\n';
            context.Out << ReportSummary(result.Notes) << '\n';
            for (const TBatchFailure& f : result.Failures)
                context.Out << "failed: " << PathToUtf8(f.Skin) << ": " << WithDetail(f.Message, f.Detail) << '\n';
            for (const fs::path& skin : result.Empty)
                context.Out << "nothing in it: " << PathToUtf8(skin) << '\n';
            const fs::path page = outDir / "index.html";
            if (options->Gallery && std::none_of(result.Failures.begin(), result.Failures.end(),
                                                 [&page](const TBatchFailure& f) { return f.Skin == page; }))
                context.Out << "gallery: " << PathToUtf8(page) << '\n';
            return result.Failures.empty() ? 0 : 1;
        };
    });
}

} // namespace o2t
