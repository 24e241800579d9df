#pragma once
// A manual page in the roff of man(7). The programs build it from the very
// texts their --help prints, so the page and the help cannot say different
// things.

#include <iosfwd>
#include <string>
#include <vector>

namespace o2t {

// One option or argument: its names (bold; none for an argument), the value
// it takes (italic; none for a flag) and what it does.
struct TManualEntry {
    std::vector<std::string> Names;
    std::string Value;
    std::string Text;
};

// A section (".SH") or, with Sub set, a subsection (".SS") below the one
// before it. Paragraphs come first, then the entries as a tagged list.
struct TManualSection {
    std::string Title;
    bool Sub = false;
    std::vector<std::string> Paragraphs;
    std::vector<TManualEntry> Entries;
};

struct TManualPage {
    std::string Name;    // the command, as typed
    std::string Summary; // the one line of NAME, after "name \-"
    // Lines of SYNOPSIS: words that begin with a letter in lower case or
    // with "-" are typed as they stand (bold), words in capitals stand for
    // values (italic).
    std::vector<std::string> Synopsis;
    std::vector<TManualSection> Sections;

    // A section of paragraphs only (FILES, SEE ALSO).
    void AddText(const std::string& title, const std::string& text) { Sections.push_back({title, false, {text}, {}}); }
};

// The first line of a program's description as the NAME line has it: a
// small first letter, no full stop.
std::string ManualSummary(const std::string& description);

void WriteManualPage(std::ostream& out, const TManualPage& page);

} // namespace o2t
