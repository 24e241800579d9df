#pragma once
// What an open and a save noticed about a skin without failing: the notes a
// user follows to repair it. Taking a note never changes what is read,
// drawn or written.

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace o2t {

enum class TReportKind {
    UnmappedElement,     // no row of "Convert.dat" names the element
    MissingFile,         // an image or next face the skin names does not exist
    NameCase,            // a name found only by ignoring letter case
    NameEncoding,        // a name found only in its other encoding (raw bytes or UTF-8)
    ImageSize,           // the image does not fit the element's rectangle
    FontSubstituted,     // a caption face that is not installed, and what drew it
    NotANumber,          // an integer key whose text is no number: its default was taken
    SectionsNotRead,     // sections beyond the table's slots
    ArchiveEntrySkipped, // an archive entry whose name could not be decoded
    NextFaceUnreachable, // a next face the target skin cannot name from where it is saved
    NothingDrawn,        // no window element, or no element at all: the main images are empty
};
inline constexpr std::size_t kReportKinds = 11;

// An open's notes last until the next open; a save replaces its own.
enum class TReportStage { Open, Save };

struct TReportItem {
    TReportKind Kind = TReportKind::UnmappedElement;
    TReportStage Stage = TReportStage::Open;
    std::string Section; // UTF-8, as written in the skin; empty for notes on the whole skin
    std::string Subject; // UTF-8: the element name, file name, key or face the note is about
    std::string Detail;  // UTF-8: what happened and what to do, in the tool's language

    friend bool operator==(const TReportItem&, const TReportItem&) = default;
};

using TReportCounts = std::array<std::size_t, kReportKinds>;

class TConversionReport {
  public:
    const std::vector<TReportItem>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }

    void Clear();
    void ClearStage(TReportStage stage);
    // Adds the note unless one of the same kind, stage, section and subject is there.
    void Add(TReportItem item);
    // True the first time a key is asked for since the last Clear, so that a
    // hook run at every recomposition looks up and notes a thing only once.
    bool FirstTime(const std::string& key);

    TReportCounts Counts() const;

  private:
    std::vector<TReportItem> items_;
    std::set<std::string> noted_; // kind, stage, section and subject of every item
    std::set<std::string> asked_;
};

// Stable names of the kinds, for JSON and the text form: "unmapped-element", ...
const char* ReportKindId(TReportKind kind);

// One line: "report: 3 notes (2 missing files, 1 font substituted)", or
// "report: no notes".
std::string ReportSummary(const TReportCounts& counts);

// The summary line followed by one line per note:
// "name-case [Play] Images\Play.PNG: detail".
std::string ReportText(const TConversionReport& report);

} // namespace o2t
