#pragma once
// A page of pictures of a batch: OUTDIR/index.html with a card per skin,
// its three main images as written beside its name, source, report and
// notes, or the message it failed with. Plain HTML and CSS in one file,
// read offline from the output folder without script.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "convert/BatchEngine.h"
#include "skin/ConversionReport.h"

namespace o2t {

// What a card shows of one skin; every text is UTF-8.
struct TGalleryCard {
    std::filesystem::path Skin; // as the batch shows it
    std::string Name;           // the face name, or the skin file's base name
    bool Converted = false;
    std::string Message;                           // the error report's text of a failure
    std::vector<std::filesystem::path> MainImages; // in state order
    std::string Summary;                           // the report's summary line
    std::vector<TReportItem> Notes;
};

struct TGallery {
    std::vector<TGalleryCard> Cards; // in the order shown
    bool Cancelled = false;          // the batch was stopped: the cards are the skins done
};

// The card of a skin the batch has ended (the report is read while the call
// that tells of it lasts).
TGalleryCard GalleryCard(const TBatchSkinDone& done);

// The page, with every link relative to outDir, the folder it lies in.
std::string GalleryPage(const TGallery& gallery, const std::filesystem::path& outDir);

// Writes the page as outDir/index.html, replaced whole, and returns its
// path. Throws EFCreateError.
std::filesystem::path WriteGallery(const TGallery& gallery, const std::filesystem::path& outDir);

// Text for an HTML text node or a quoted attribute value.
std::string HtmlEscape(std::string_view text);

// A file as a relative URL from a folder: each path segment's UTF-8 bytes
// percent-encoded except the unreserved ones, segments joined by "/".
std::string RelativeUrl(const std::filesystem::path& file, const std::filesystem::path& fromFolder);

} // namespace o2t
