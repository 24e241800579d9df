#pragma once
// The conversion report on the command line: as JSON, and as the text file
// --report writes beside an output.

#include <filesystem>

#include "cli/Json.h"
#include "skin/ConversionReport.h"

namespace o2t {

// {"summary": ..., "counts": {kind: n, ...}, "items": [{"kind", "section", "subject", "detail"}, ...]}
// as the value of the current key or array slot.
void WriteReportJson(TJsonWriter& json, const TConversionReport& report);

// OUT.report.txt for the output OUT.ssf.
std::filesystem::path ReportFileFor(const std::filesystem::path& output);

// Writes ReportText as UTF-8; throws EFCreateError.
void WriteReportFile(const std::filesystem::path& file, const TConversionReport& report);

} // namespace o2t
