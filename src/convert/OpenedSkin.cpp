#include "convert/OpenedSkin.h"

namespace o2t {

TSkinDocument OpenReadySkin(const TSkinSource& source, std::size_t index, const TReadSettings& settings,
                            const TDisplayOptions& display)
{
    TSkinDocument document;
    source.Read(document, index, settings);
    ApplyDisplayOptions(document, display);
    return document;
}

void ApplyDisplayOptions(TSkinDocument& document, const TDisplayOptions& display)
{
    ShowAnalyzers(document, display.ShowAnalyzer);
}

} // namespace o2t
