/*
 * Turns a finished conversion report into the command line's two forms: JSON written into a
 * caller's open writer, and a text file whose name is derived from the output's.
 */
#include "cli/ReportOutput.h"

#include <string>
#include <vector>

#include "base/FileIO.h"

namespace o2t {

void WriteReportJson(TJsonWriter& json, const TConversionReport& report)
{
    const TReportCounts counts = report.Counts();
    json.BeginObject();
    json.Field("summary", ReportSummary(counts));
    json.Key("counts").BeginObject();
    // Kinds with a count of zero are written too, so the keys are the same for every report. The
    // cast relies on the kinds being numbered from 0 without gaps.
    for (std::size_t k = 0; k < kReportKinds; ++k)
        json.Field(ReportKindId(static_cast<TReportKind>(k)), static_cast<std::int64_t>(counts[k]));
    json.EndObject();
    json.Key("items").BeginArray();
    for (const TReportItem& item : report.Items()) {
        json.BeginObject();
        json.Field("kind", std::string(ReportKindId(item.Kind)));
        json.Field("section", item.Section);
        json.Field("subject", item.Subject);
        json.Field("detail", item.Detail);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

std::filesystem::path ReportFileFor(const std::filesystem::path& output)
{
    std::filesystem::path file = output;
    // Only the last extension is replaced: "blue.v2.ssf" gives "blue.v2.report.txt".
    file.replace_extension(".report.txt");
    return file;
}

void WriteReportFile(const std::filesystem::path& file, const TConversionReport& report)
{
    const std::string text = ReportText(report);
    WriteFileAtomic(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace o2t
