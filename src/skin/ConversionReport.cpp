/*
 * Collects notes about a skin, drops repeats and prints the rest as text. Add keeps the notes in
 * order of arrival and tells a repeat by its key, so items_ and noted_ have to change together.
 * Counts tallies the notes by kind, ReportSummary puts that tally into words, and ReportText sets
 * it above one line per note.
 */
#include "skin/ConversionReport.h"

#include <algorithm>

namespace o2t {

namespace {

struct TKindText {
    const char* Id;
    const char* One;  // the summary's phrase for one note
    const char* Many; // and for several
};

// Rows follow the order of TReportKind, whose value is the index. Raising kReportKinds without
// adding a row still compiles and leaves null texts at the end.
constexpr std::array<TKindText, kReportKinds> kKindTexts = {{
    {"unmapped-element", "unmapped element", "unmapped elements"},
    {"missing-file", "missing file", "missing files"},
    {"name-case", "name found ignoring case", "names found ignoring case"},
    {"name-encoding", "name found in another encoding", "names found in another encoding"},
    {"image-size", "image size mismatch", "image size mismatches"},
    {"font-substituted", "font substituted", "fonts substituted"},
    {"not-a-number", "key not a number", "keys not a number"},
    {"sections-not-read", "table overflow", "table overflows"},
    {"archive-entry-skipped", "archive entry skipped", "archive entries skipped"},
    {"next-face-unreachable", "next face not referenced", "next faces not referenced"},
    {"nothing-drawn", "skin with nothing drawn", "skins with nothing drawn"},
}};

const TKindText& TextOf(TReportKind kind)
{
    return kKindTexts.at(static_cast<std::size_t>(kind));
}

// The null characters keep the fields apart: section "ab" with subject "c" and section "a" with
// subject "bc" give different keys. Detail is left out, so of two notes differing only there the
// first stays.
std::string NoteKey(const TReportItem& item)
{
    return std::to_string(static_cast<int>(item.Kind)) + '\0' + std::to_string(static_cast<int>(item.Stage)) + '\0' +
           item.Section + '\0' + item.Subject;
}

} // namespace

void TConversionReport::Clear()
{
    items_.clear();
    noted_.clear();
    asked_.clear();
}

void TConversionReport::ClearStage(TReportStage stage)
{
    std::erase_if(items_, [stage](const TReportItem& item) { return item.Stage == stage; });
    // Rebuilt from the notes that remain, or Add would refuse the erased ones as repeats. The keys
    // in asked_ stay, so FirstTime still answers false for them.
    noted_.clear();
    for (const TReportItem& item : items_)
        noted_.insert(NoteKey(item));
}

void TConversionReport::Add(TReportItem item)
{
    if (!noted_.insert(NoteKey(item)).second) return;
    items_.push_back(std::move(item));
}

bool TConversionReport::FirstTime(const std::string& key)
{
    return asked_.insert(key).second;
}

TReportCounts TConversionReport::Counts() const
{
    TReportCounts counts{};
    for (const TReportItem& item : items_)
        ++counts.at(static_cast<std::size_t>(item.Kind));
    return counts;
}

const char* ReportKindId(TReportKind kind)
{
    return TextOf(kind).Id;
}

std::string ReportSummary(const TReportCounts& counts)
{
    std::size_t total = 0;
    std::string parts;
    for (std::size_t k = 0; k < kReportKinds; ++k) {
        if (counts[k] == 0) continue;
        total += counts[k];
        if (!parts.empty()) parts += ", ";
        // A lone NameCase note gives "report: 1 note (1 name found ignoring case)"; kinds appear
        // in enum order.
        parts += std::to_string(counts[k]) + ' ' + (counts[k] == 1 ? kKindTexts[k].One : kKindTexts[k].Many);
    }
    if (total == 0) return "report: no notes";
    return "report: " + std::to_string(total) + (total == 1 ? " note (" : " notes (") + parts + ")";
}

std::string ReportText(const TConversionReport& report)
{
    std::string text = ReportSummary(report.Counts()) + '\n';
    for (const TReportItem& item : report.Items()) {
        text += ReportKindId(item.Kind);
        if (!item.Section.empty()) text += " [" + item.Section + "]";
        if (!item.Subject.empty()) text += ' ' + item.Subject;
        text += ": " + item.Detail + '\n';
    }
    return text;
}

} // namespace o2t
