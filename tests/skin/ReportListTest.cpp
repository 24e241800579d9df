// The report as a list: notes kept once, a save's notes replaced, and the
// summary and text forms the command line prints.

#include <gtest/gtest.h>

#include "skin/ConversionReport.h"

using namespace o2t;

namespace {

// The detail is fixed and the subject has a default, so two calls with the same kind, stage and
// section give equal notes. The tests for duplicates rely on this.
TReportItem Item(TReportKind kind, TReportStage stage, std::string section, std::string subject = "s")
{
    return {kind, stage, std::move(section), std::move(subject), "detail"};
}

TEST(ReportList, KeepsEachNoteOnceAndReplacesOnlyTheSavesOwn)
{
    TConversionReport report;
    report.Add(Item(TReportKind::MissingFile, TReportStage::Open, "Play"));
    report.Add(Item(TReportKind::MissingFile, TReportStage::Open, "Play"));
    report.Add(Item(TReportKind::MissingFile, TReportStage::Open, "Stop"));
    report.Add(Item(TReportKind::UnmappedElement, TReportStage::Save, "Logo"));
    // Four calls leave three notes: the second "Play" repeats the first in full, while "Stop"
    // differs in its section.
    EXPECT_EQ(report.Items().size(), 3u);

    // Clearing one stage takes out "Logo" alone and leaves the notes of the Open stage in their
    // order.
    report.ClearStage(TReportStage::Save);
    ASSERT_EQ(report.Items().size(), 2u);
    EXPECT_EQ(report.Items()[1].Section, "Stop");
    // A cleared note may come back; a kept one still counts once.
    report.Add(Item(TReportKind::UnmappedElement, TReportStage::Save, "Logo"));
    report.Add(Item(TReportKind::MissingFile, TReportStage::Open, "Stop"));
    EXPECT_EQ(report.Items().size(), 3u);

    EXPECT_TRUE(report.FirstTime("font\nArial"));
    EXPECT_FALSE(report.FirstTime("font\nArial"));
    report.ClearStage(TReportStage::Save);
    // What FirstTime has seen outlives ClearStage; just the full Clear below makes the same text
    // new again.
    EXPECT_FALSE(report.FirstTime("font\nArial"));
    report.Clear();
    EXPECT_TRUE(report.Empty());
    EXPECT_TRUE(report.FirstTime("font\nArial"));
}

TEST(ReportList, SummarisesByKindInOneLine)
{
    // The kinds are listed in a fixed order, not in the order they were added: the third case adds
    // the font first, yet the missing files lead. Each count picks its own singular or plural.
    struct TCase {
        std::vector<TReportKind> Kinds;
        const char* Summary;
    } const cases[] = {
        {{}, "report: no notes"},
        {{TReportKind::FontSubstituted}, "report: 1 note (1 font substituted)"},
        {{TReportKind::FontSubstituted, TReportKind::MissingFile, TReportKind::MissingFile},
         "report: 3 notes (2 missing files, 1 font substituted)"},
        {{TReportKind::NameCase, TReportKind::NotANumber, TReportKind::NotANumber, TReportKind::SectionsNotRead},
         "report: 4 notes (1 name found ignoring case, 2 keys not a number, 1 table overflow)"},
    };
    for (const TCase& c : cases) {
        TConversionReport report;
        int n = 0;
        // The running number gives each note its own section (E0, E1, ...). Without it, two notes
        // of one kind would be equal and count once.
        for (TReportKind kind : c.Kinds)
            report.Add(Item(kind, TReportStage::Open, "E" + std::to_string(n++)));
        EXPECT_EQ(ReportSummary(report.Counts()), c.Summary);
    }
}

TEST(ReportList, PrintsOneLinePerNoteAfterTheSummary)
{
    TConversionReport report;
    // The three notes cover the forms of a line: section and subject, section alone, and subject
    // alone. An empty part goes together with its brackets or blank.
    report.Add({TReportKind::NameCase, TReportStage::Open, "Play", "Images\\Play.PNG", "found"});
    report.Add({TReportKind::SectionsNotRead, TReportStage::Open, "E101", "", "not read"});
    report.Add({TReportKind::ArchiveEntrySkipped, TReportStage::Open, "", "#3", "skipped"});
    EXPECT_EQ(ReportText(report), "report: 3 notes (1 name found ignoring case, 1 table overflow, "
                                  "1 archive entry skipped)\n"
                                  "name-case [Play] Images\\Play.PNG: found\n"
                                  "sections-not-read [E101]: not read\n"
                                  "archive-entry-skipped #3: skipped\n");
}

TEST(ReportList, NamesEveryKind)
{
    // A set drops duplicates, so its size equals kReportKinds only if no two kinds share an
    // identifier. The cast relies on the kinds being numbered from 0 without gaps.
    std::set<std::string> ids;
    for (std::size_t k = 0; k < kReportKinds; ++k)
        ids.insert(ReportKindId(static_cast<TReportKind>(k)));
    EXPECT_EQ(ids.size(), kReportKinds);
    EXPECT_STREQ(ReportKindId(TReportKind::ArchiveEntrySkipped), "archive-entry-skipped");
}

} // namespace
