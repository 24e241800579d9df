// The roff a manual page is written in: help texts go in as they are, and
// nothing in them may turn into a request, an escape or a hyphen that breaks
// an option copied from the page.

#include <gtest/gtest.h>

#include <sstream>

#include "base/ManualPage.h"

using namespace o2t;

namespace {

std::string PageWith(const std::string& paragraph, const TManualEntry& entry = {})
{
    TManualPage page;
    page.Name = "tool";
    page.Summary = "does things";
    page.Synopsis = {"tool [OPTIONS] SKIN..."};
    page.Sections.push_back({"DESCRIPTION", false, {paragraph}, {}});
    if (!entry.Text.empty()) page.Sections.push_back({"OPTIONS", false, {}, {entry}});
    std::ostringstream out;
    WriteManualPage(out, page);
    return out.str();
}

TEST(ManualPage, ProseIsEscapedForRoff)
{
    struct TCase {
        const char* Text;
        const char* Roff;
    } cases[] = {
        {".hidden line", "\\&.hidden line"},                  // not a request
        {"'quoted line", "\\&'quoted line"},                  // nor this
        {"a\\b", "a\\eb"},                                    // a backslash, not an escape
        {"use --data-dir here", "use \\-\\-data\\-dir here"}, // an option stays typeable
        {"code-page text", "code-page text"},                 // a word's hyphen stays one
        {"青 text", "\\[u9752] text"},                        // beyond ASCII by code point
        {"first\nsecond", "first\n.PP\nsecond"},              // each line its own paragraph
    };
    for (const TCase& c : cases)
        EXPECT_NE(PageWith(c.Text).find(std::string(".PP\n") + c.Roff + "\n"), std::string::npos) << c.Text;
}

TEST(ManualPage, HeaderSynopsisAndEntries)
{
    const std::string page = PageWith("x", {{"-o", "--output"}, "TEXT", "Where to write"});
    EXPECT_EQ(page.find(".TH TOOL 1 "), page.find('\n') + 1);
    EXPECT_NE(page.find(".SH NAME\ntool \\- does things\n"), std::string::npos);
    // Words typed as they stand in bold, values in italics, dots plain.
    EXPECT_NE(page.find("\\fBtool\\fR [\\fIOPTIONS\\fR] \\fISKIN\\fR\\&.\\&.\\&."), std::string::npos);
    EXPECT_NE(page.find(".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fITEXT\\fR\nWhere to write\n"), std::string::npos);
}

TEST(ManualPage, SummaryIsTheDescriptionsFirstLine)
{
    EXPECT_EQ(ManualSummary("Converts skins.\nExit status: 0 done."), "converts skins");
    EXPECT_EQ(ManualSummary(""), "");
}

} // namespace
