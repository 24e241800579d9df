#include "convert/OpenedSkin.h"

#include "base/StagedFiles.h"
#include "convert/OutputNames.h"

namespace o2t {

TSkinDocument OpenReadySkin(const TSkinSource& source, std::size_t index, const TReadSettings& settings,
                            const TDisplayOptions& display)
{
    TSkinDocument document;
    OpenReadySkin(document, source, index, settings, display);
    return document;
}

void OpenReadySkin(TSkinDocument& document, const TSkinSource& source, std::size_t index, const TReadSettings& settings,
                   const TDisplayOptions& display)
{
    source.Read(document, index, settings);
    ApplyDisplayOptions(document, display);
    // A save to the place this skin is saved to by default that was cut off
    // is finished or undone now, so that what lies there is one skin whole.
    // Left for the save itself to report when that fails.
    try {
        std::filesystem::path target = document.ProposedSaveName();
        target += ".ssf";
        RecoverCommit(DeriveOutputNames(target, TImageFormat::Png).CommitRecord);
    } catch (const std::exception&) {
    }
}

void ApplyDisplayOptions(TSkinDocument& document, const TDisplayOptions& display)
{
    ShowAnalyzers(document, display.ShowAnalyzer);
}

} // namespace o2t
