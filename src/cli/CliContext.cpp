/*
 * Turns the global options into read settings, opens a command's skin with them, and formats
 * failures. OpenCliSkin builds on CliReadSettings, which builds on CliSessionPaths, so one
 * --data-dir reaches all three. An EO2TError from the caption list is only printed, while errors
 * from opening the skin go on to the caller.
 */
#include "cli/CliContext.h"

#include "base/Errors.h"
#include "base/SideBySide.h"
#include "cli/SkinOption.h"
#include "convert/OpenedSkin.h"

namespace o2t {

TSessionPaths CliSessionPaths(const TCliContext& context)
{
    if (context.DataDir) return TSessionPaths{*context.DataDir, *context.DataDir};
    return DefaultSessionPaths();
}

TReadSettings CliReadSettings(const TCliContext& context, const std::optional<std::filesystem::path>& workDir)
{
    TReadSettings settings;
    settings.Paths = CliSessionPaths(context);
    // Replaces the work folder alone, even under --data-dir; the other path stays as
    // CliSessionPaths set it.
    if (workDir) settings.Paths.WorkDir = *workDir;
    settings.DecodeThreads = ThreadsOfOneStep();
    try {
        settings.NotShowCaptions = ReadNotShowCaptions(settings.Paths);
    } catch (const EO2TError& e) {
        context.Err << "o2t: " << ErrorReportText(e.what()) << '\n';
    }
    return settings;
}

std::unique_ptr<TCliSkin> OpenCliSkin(const TCliContext& context, const TSkinOption& option,
                                      const TDisplayOptions& display,
                                      const std::optional<std::filesystem::path>& workDir, TCliPreview preview)
{
    auto skin = std::make_unique<TCliSkin>();
    skin->Settings = CliReadSettings(context, workDir);
    // Points into the composer of the same heap object, so the settings must not outlive this
    // skin; handing over the unique_ptr moves neither.
    skin->Settings.Images = &skin->Composer.Images();
    skin->Composer.SetStateThreads(ThreadsOfOneStep());
    skin->Display = display;
    const TSkinSource source(option.Skin);
    skin->Document = OpenReadySkin(source, option.Choose(source), skin->Settings, display);
    if (preview == TCliPreview::Composed)
        skin->Composer.Compose(skin->Document, display, TCompositionUse::Preview, skin->States);
    return skin;
}

int ReportFailure(const TCliContext& context, const std::exception& error)
{
    context.Err << "o2t: " << WithDetail(ErrorReportText(error.what()), ErrorDetail(error)) << '\n';
    return 1;
}

std::string WithDetail(const std::string& message, const std::string& detail)
{
    return detail.empty() ? message : message + " (" + detail + ")";
}

} // namespace o2t
