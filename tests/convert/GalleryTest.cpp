// The page of pictures of a batch: text escaped for HTML, file names as
// relative URLs, and what each card shows of a converted or a failed skin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Encoding.h"
#include "base/NativeText.h"
#include "convert/Gallery.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;

struct TTextCase {
    std::string Given;
    std::string Expected;
};

TEST(Gallery, EscapesTextForTextAndAttributes)
{
    const TTextCase cases[] = {
        {"plain", "plain"},
        {"a & b", "a &amp; b"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"青空 <夕焼け>", "青空 &lt;夕焼け&gt;"},
        {"", ""},
    };
    for (const TTextCase& c : cases)
        EXPECT_EQ(HtmlEscape(c.Given), c.Expected) << c.Given;
}

TEST(Gallery, WritesFileNamesAsRelativeUrlsWithEverySegmentEncoded)
{
    const fs::path out = "/out";
    struct TCase {
        fs::path File;
        std::string Expected;
    };
    const TCase cases[] = {
        {"/out/Aozora-img/main.png", "Aozora-img/main.png"},
        {"/out/a & b/x-img/main.png", "a%20%26%20b/x-img/main.png"},
        {"/out/#1 100%/what?-img/main.png", "%231%20100%25/what%3F-img/main.png"},
        {u8"/out/青空/main.png", "%E9%9D%92%E7%A9%BA/main.png"},
        {"/out/a+b=c;d,e/~x_y.png", "a%2Bb%3Dc%3Bd%2Ce/~x_y.png"},
        {"/out/./sub/../main.png", "main.png"},
        {"/elsewhere/main.png", "../elsewhere/main.png"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RelativeUrl(c.File, out), c.Expected) << c.File;
    // A name left as code page 932 bytes by an unpacker, where names are
    // bytes: the bytes as they are.
    if (testsupport::kNamesAreBytes) {
        EXPECT_EQ(RelativeUrl(fs::path("/out") / std::string("\x90\xc2\x8b\xf3.png"), out), "%90%C2%8B%F3.png");
    }
}

// A converted skin as the batch tells of it: a face name in code page 932,
// outputs below a folder whose name needs escaping both ways.
TBatchSkinDone ConvertedSkin(const TConversionReport& report)
{
    TBatchSkinDone done;
    done.Skin = "/skins/a&b #1/Aozora.ini";
    done.Output = "/out/a&b #1/Aozora.ssf";
    done.Converted = true;
    done.Report = &report;
    done.FaceName = Utf8ToAnsi("青空 <Aozora>").value();
    for (const char* name : {"main", "main-pressed", "main-inavtive"})
        done.MainImages.push_back(fs::path("/out/a&b #1/Aozora-img") / (std::string(name) + ".png"));
    return done;
}

TConversionReport TwoNotes()
{
    TConversionReport report;
    report.Add({TReportKind::NameCase, TReportStage::Open, "Play", "Images\\Play.PNG", "found as \"play.png\""});
    report.Add({TReportKind::UnmappedElement, TReportStage::Save, "Logo & co", "logo", "<no row>"});
    return report;
}

struct TCardCase {
    const char* Name;
    TGallery Gallery;
    std::vector<std::string> Present;
    std::vector<std::string> Absent;
    bool BytesName = false; // only where names are bytes
};

TEST(Gallery, ShowsWhatEachSkinEndedWith)
{
    const TConversionReport notes = TwoNotes();
    const TConversionReport none;

    TBatchSkinDone nameless = ConvertedSkin(none);
    nameless.FaceName.clear();

    TBatchSkinDone failed;
    failed.Skin = "/skins/Broken & Co.ini";
    failed.Message = "'<x>' は整数ではありません.";

    // A skin path of code page 932 bytes, as an unpacker that converts no
    // names leaves it: shown as the characters they stand for.
    TBatchSkinDone rawName;
    rawName.Skin = fs::path("/skins") / Utf8ToAnsi("夕焼け.ini").value();
    rawName.Message = "failed";

    // Bytes that would be UTF-8 but for an overlong form or a surrogate are
    // code page 932 too.
    auto failedWithBytes = [](const std::string& bytes) {
        TBatchSkinDone done;
        done.Skin = fs::path("/skins") / (bytes + ".ini");
        done.Message = "failed";
        return TGallery{{GalleryCard(done)}, false};
    };

    const TCardCase cases[] = {
        {"converted, with notes",
         {{GalleryCard(ConvertedSkin(notes))}, false},
         {"<section class=\"card\" id=\"skin-1\">", "<h2>青空 &lt;Aozora&gt;</h2>",
          "<p class=\"source\">" + HtmlEscape(PathToUtf8("/skins/a&b #1/Aozora.ini")) + "</p>",
          "<a href=\"a%26b%20%231/Aozora-img/main.png\"><img src=\"a%26b%20%231/Aozora-img/main.png\"",
          "src=\"a%26b%20%231/Aozora-img/main-pressed.png\"", "src=\"a%26b%20%231/Aozora-img/main-inavtive.png\"",
          "<figcaption>Inactive: main-inavtive.png</figcaption>",
          "<p class=\"report\">report: 2 notes (1 unmapped element, 1 name found ignoring case)</p>",
          "<li><code>name-case</code> [Play] <span class=\"subject\">Images\\Play.PNG</span>: "
          "found as &quot;play.png&quot;</li>",
          "<li><code>unmapped-element</code> [Logo &amp; co] <span class=\"subject\">logo</span>: &lt;no row&gt;</li>",
          "converted: 1, failed: 0"},
         {"class=\"card failed\"", "class=\"error\"", "class=\"cancelled\""}},
        {"converted, no notes, no face name",
         {{GalleryCard(nameless)}, false},
         {"<h2>Aozora</h2>", "<p class=\"report\">report: no notes</p>"},
         {"<ul class=\"notes\">"}},
        {"failed",
         {{GalleryCard(failed)}, false},
         {"<section class=\"card failed\" id=\"skin-1\">", "<h2>Broken &amp; Co</h2>",
          "<p class=\"error\">&#39;&lt;x&gt;&#39; は整数ではありません.</p>", "converted: 0, failed: 1"},
         {"<img", "class=\"report\""}},
        {"failed, a name of code page 932 bytes",
         {{GalleryCard(rawName)}, false},
         {"<h2>夕焼け</h2>", "<p class=\"source\">/skins/夕焼け.ini</p>"},
         {},
         true},
        {"cancelled, two cards in the order given",
         {{GalleryCard(failed), GalleryCard(ConvertedSkin(notes))}, true},
         {"class=\"cancelled\"", "id=\"skin-1\"", "id=\"skin-2\"", "converted: 1, failed: 1"},
         {}},
        {"failed, an overlong slash in two bytes",
         failedWithBytes("\xC0\xAF"),
         {"<h2>\uFF80\uFF6F</h2>"},
         {"\xC0\xAF"},
         true},
        {"failed, an overlong slash in three bytes",
         failedWithBytes("\xE0\x80\xAF"),
         {"<h2>\u70D9\uFF6F</h2>"},
         {"\xE0\x80\xAF"},
         true},
        {"failed, a surrogate",
         failedWithBytes("\xED\xA0\x80"),
         {"<h2>" + AnsiToUtf8("\xED\xA0\x80") + "</h2>"},
         {"\xED\xA0\x80"},
         true},
    };
    for (const TCardCase& c : cases) {
        if (c.BytesName && !testsupport::kNamesAreBytes) continue;
        SCOPED_TRACE(c.Name);
        const std::string page = GalleryPage(c.Gallery, "/out");
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"));
        EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
        EXPECT_TRUE(IsValidUtf8(page));
        // Viewed offline without script: nothing to run, nothing to fetch.
        for (const char* never : {"<script", "http:", "https:", "//"})
            EXPECT_EQ(page.find(never), std::string::npos);
        for (const std::string& part : c.Present)
            EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
        for (const std::string& part : c.Absent)
            EXPECT_EQ(page.find(part), std::string::npos) << part;
    }
    // The second card of the cancelled page is the converted one.
    const std::string page = GalleryPage(cases[4].Gallery, "/out");
    EXPECT_LT(page.find("id=\"skin-1\""), page.find("Broken &amp; Co"));
    EXPECT_LT(page.find("Broken &amp; Co"), page.find("id=\"skin-2\""));
    EXPECT_LT(page.find("id=\"skin-2\""), page.find("青空 &lt;Aozora&gt;"));
}

} // namespace
