#include "cli/CliContext.h"

#include "skin/Errors.h"
#include "skin/SessionPaths.h"

TSessionPaths CliSessionPaths(const TCliContext& context)
{
    if (context.DataDir) return TSessionPaths{*context.DataDir, *context.DataDir};
    return DefaultSessionPaths();
}

std::unique_ptr<TSkinSession> MakeCliSession(const TCliContext& context)
{
    return MakeCliSession(context, CliSessionPaths(context).WorkDir);
}

std::unique_ptr<TSkinSession> MakeCliSession(const TCliContext& context, const std::filesystem::path& workDir)
{
    auto session = std::make_unique<TSkinSession>(TSessionPaths{CliSessionPaths(context).DataDir, workDir});
    try {
        session->LoadNotShowCaptions();
    } catch (const EO2TError& e) {
        context.Err << "o2t: " << ErrorReportText(e.what()) << '\n';
    }
    return session;
}

int ReportFailure(const TCliContext& context, const std::exception& error)
{
    context.Err << "o2t: " << ErrorReportText(error.what()) << '\n';
    return 1;
}
