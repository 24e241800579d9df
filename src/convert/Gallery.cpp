/*
 * Builds one HTML page about a batch and writes it into the output folder. GalleryCard turns a
 * skin's result into a card, GalleryPage puts the cards below a heading with the counts, and
 * WriteGallery stores the finished text. Names and messages are made UTF-8 when a card is built or
 * a path is printed, and escaped where they enter the page. Image links are percent-encoded part
 * by part first and escaped for HTML afterwards.
 */
#include "convert/Gallery.h"

#include <array>
#include <span>

#include "base/Encoding.h"
#include "base/FileIO.h"
#include "base/NativeText.h"
#include "base/Version.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// Widest a main image is drawn; narrower ones keep their own size.
constexpr int kMaxPictureWidth = 640;

// In the order of a card's MainImages, since AddCard pairs the two by index; a reordering here
// would mislabel the pictures.
constexpr std::array<const char*, 3> kStateNames{"Normal", "Pressed", "Inactive"};

// Text for the page, which is UTF-8 throughout: names on disk that are not
// UTF-8 are the code page 932 bytes an unpacker left them as.
std::string PageText(std::string text)
{
    // Validity alone decides: plain ASCII and proper UTF-8 pass unchanged, so running a text
    // through twice does no harm.
    return IsValidUtf8(text) ? text : AnsiToUtf8(text);
}

std::string PathText(const fs::path& path)
{
    return PageText(PathToUtf8(path));
}

// The characters a URL may carry unescaped (RFC 3986). Explicit ranges keep the locale out of it,
// and bytes above 127 are never accepted.
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works on bytes, not characters: a space becomes %20, and a letter of two UTF-8 bytes, C3 A9,
// becomes %C3%A9. The input should therefore be UTF-8 already.
std::string PercentEncode(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Without this step a byte above 127 could be negative, and its shift would index outside
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Encodes each part by itself so that the slashes between them survive: "my skin/a#1.png" gives
// "my%20skin/a%231.png". A ".." part passes unchanged, as dots are unreserved.
std::string SegmentsUrl(const fs::path& path)
{
    std::string url;
    for (const fs::path& part : path) {
        if (!url.empty()) url += '/';
        url += PercentEncode(PathToUtf8(part));
    }
    return url;
}

// Section and subject are left out with their brackets or span when empty; the kind and the detail
// are written for every note.
void AddNote(std::string& page, const TReportItem& note)
{
    page += "<li><code>";
    page += ReportKindId(note.Kind);
    page += "</code>";
    if (!note.Section.empty()) page += " [" + HtmlEscape(PageText(note.Section)) + "]";
    if (!note.Subject.empty()) page += " <span class=\"subject\">" + HtmlEscape(PageText(note.Subject)) + "</span>";
    page += ": " + HtmlEscape(PageText(note.Detail)) + "</li>\n";
}

// Appends one section. A failed card has its message in place of pictures and notes, and closes
// the section itself before returning, so each path leaves the tags balanced.
void AddCard(std::string& page, const TGalleryCard& card, std::size_t number, const fs::path& outDir)
{
    page += card.Converted ? "<section class=\"card\"" : "<section class=\"card failed\"";
    page += " id=\"skin-" + std::to_string(number) + "\">\n";
    page += "<h2>" + HtmlEscape(card.Name) + "</h2>\n";
    page += "<p class=\"source\">" + HtmlEscape(PathText(card.Skin)) + "</p>\n";
    if (!card.Converted) {
        page += "<p class=\"error\">" + HtmlEscape(card.Message) + "</p>\n</section>\n";
        return;
    }
    page += "<div class=\"pictures\">\n";
    for (std::size_t k = 0; k < card.MainImages.size(); ++k) {
        const fs::path& image = card.MainImages[k];
        // Escaped even though it is percent-encoded, because the root name in a file URL is put in
        // as it is and the result stands inside a quoted attribute.
        const std::string url = HtmlEscape(RelativeUrl(image, outDir));
        // An image beyond the three known states gets an empty label instead of a read past the
        // array.
        const std::string state = k < kStateNames.size() ? kStateNames[k] : "";
        page += "<figure><a href=\"" + url + "\"><img src=\"" + url + "\" alt=\"" + HtmlEscape(card.Name) + ": " +
                state + "\"></a><figcaption>" + state + ": " + HtmlEscape(PathText(image.filename())) +
                "</figcaption></figure>\n";
    }
    page += "</div>\n";
    page += "<p class=\"report\">" + HtmlEscape(card.Summary) + "</p>\n";
    if (!card.Notes.empty()) {
        page += "<ul class=\"notes\">\n";
        for (const TReportItem& note : card.Notes)
            AddNote(page, note);
        page += "</ul>\n";
    }
    page += "</section>\n";
}

} // namespace

// Escapes both kinds of quotes, so the result fits element text and quoted attributes alike. Apply
// it once only: a second pass would turn "&amp;" into "&amp;amp;".
std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Both paths are made absolute and normalized because lexically_relative compares names only and
// never looks at the disk. "out/a/n.png" seen from "out" gives "a/n.png".
std::string RelativeUrl(const fs::path& file, const fs::path& fromFolder)
{
    const fs::path relative =
        fs::absolute(file).lexically_normal().lexically_relative(fs::absolute(fromFolder).lexically_normal());
    if (!relative.empty()) return SegmentsUrl(relative);
    // Another drive: no relative way there, so the file's own URL.
    const fs::path absolute = fs::absolute(file).lexically_normal();
    return "file:///" + PathToUtf8(absolute.root_name()) + (absolute.has_root_name() ? "/" : "") +
           SegmentsUrl(absolute.relative_path());
}

// The report pointer is only read during this call and is not kept in the card. Without a report,
// as for a failed skin, the summary and notes stay empty.
TGalleryCard GalleryCard(const TBatchSkinDone& done)
{
    TGalleryCard card;
    card.Skin = done.Skin;
    // The face name is code page text and is always converted; a skin without one is named after
    // its file, less the extension.
    card.Name = done.FaceName.empty() ? PathText(done.Skin.stem()) : AnsiToUtf8(done.FaceName);
    card.Converted = done.Converted;
    card.Message = PageText(done.Message);
    card.MainImages = done.MainImages;
    if (done.Report) {
        card.Summary = ReportSummary(done.Report->Counts());
        card.Notes = done.Report->Items();
    }
    return card;
}

std::string GalleryPage(const TGallery& gallery, const fs::path& outDir)
{
    std::size_t converted = 0;
    for (const TGalleryCard& card : gallery.Cards)
        converted += card.Converted ? 1 : 0;
    fs::path folder = fs::absolute(outDir).lexically_normal();
    // A folder given as "out/" ends in a separator and so has no file name; its parent path is
    // "out", which gives the title a name.
    if (!folder.has_filename()) folder = folder.parent_path();
    // Escaped here once, so the title and the heading below both use it as it is.
    const std::string title = std::string(kProgramTitle) + ": " + HtmlEscape(PathText(folder.filename()));

    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                       title + "</title>\n<style>\n";
    page += "body { margin: 1.5em; font-family: sans-serif; color: #222; background: #f2f2f2; }\n"
            "h1 { font-size: 1.4em; margin: 0 0 .3em; }\n"
            ".card { margin: 1.2em 0; padding: .8em 1em; background: #fff; border: 1px solid #ccc; "
            "border-radius: 6px; }\n"
            ".card.failed { border-color: #c33; background: #fff4f4; }\n"
            ".card h2 { font-size: 1.2em; margin: 0 0 .2em; }\n"
            ".source { margin: 0; color: #555; font-family: monospace; overflow-wrap: anywhere; }\n"
            ".pictures { display: flex; flex-wrap: wrap; align-items: flex-start; gap: 1em; margin: .8em 0; }\n"
            "figure { margin: 0; max-width: 100%; }\n"
            "figcaption { font-size: .85em; color: #555; }\n"
            // Pixels as they are: enlarged or not, never smoothed.
            "img { display: block; max-width: min(100%, " +
            std::to_string(kMaxPictureWidth) +
            "px); height: auto; border: 1px solid #ddd; "
            "image-rendering: crisp-edges; image-rendering: pixelated; }\n"
            ".error { color: #a00; font-weight: bold; }\n"
            ".notes { margin: .3em 0; padding-left: 1.4em; }\n"
            ".subject { font-family: monospace; }\n";
    page += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    page += "<p class=\"summary\">converted: " + std::to_string(converted) +
            ", failed: " + std::to_string(gallery.Cards.size() - converted) + "</p>\n";
    if (gallery.Cancelled) page += "<p class=\"cancelled\">The batch was stopped: these are the skins done.</p>\n";
    // Numbers start at 1, so the first card's id is "skin-1".
    for (std::size_t k = 0; k < gallery.Cards.size(); ++k)
        AddCard(page, gallery.Cards[k], k + 1, outDir);
    page += "</body>\n</html>\n";
    return page;
}

fs::path WriteGallery(const TGallery& gallery, const fs::path& outDir)
{
    // The page is complete in memory before the file is touched, so a failure while building it
    // leaves an earlier index.html alone.
    const std::string page = GalleryPage(gallery, outDir);
    const fs::path file = outDir / "index.html";
    WriteFileAtomic(file, std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
    return file;
}

} // namespace o2t
