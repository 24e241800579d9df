// o2t for the web page's worker, which calls this main once per command on
// the same files in memory: an archive is extracted once and kept while the
// file stays as it is. One command of its own, for the page's preview:
//
//   preview SKIN [--skin NAME] -o DIR [display flags]
//
// opens the skin once and prints what `o2t check --json` prints, then writes
// the three pictures `o2t compose` composes: one open and one composition
// where the two commands would take two. They are written as BMP, which
// costs a copy where PNG's compression would cost the most of a switch
// between skins, for pictures that only go to the page's <img>.

#include <iostream>
#include <string_view>

#include "base/NativeText.h"
#include "base/PrivateFolder.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/DisplayOptions.h"
#include "cli/Json.h"
#include "cli/ReportOutput.h"
#include "cli/SkinOption.h"
#include "convert/UnmappedElements.h"
#include "image/GraphicUnit.h"
#include "skin/SkinArchive.h"

namespace {

using namespace o2t;

int Preview(int argc, char** argv)
{
    TCliContext context{std::cout, std::cerr, {}};
    TSkinOption skinOption;
    std::filesystem::path outDir;
    TDisplayFlags display;
    CLI::App app("The page's preview", "preview");
    skinOption.AddTo(app);
    app.add_option("-o,--output", outDir)->required();
    display.AddTo(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, std::cout, std::cerr);
    }
    try {
        const TPrivateFolder work("o2t-check-");
        const auto skin = OpenCliSkin(context, skinOption, display.Options(), work.Path());
        NoteConversionTable(skin->Document, skin->Settings.Paths);
        TJsonWriter json(std::cout);
        json.BeginObject();
        json.Field("skin", PathToUtf8(skinOption.Skin));
        json.Field("title", skin->Document.Title());
        json.Key("report");
        WriteReportJson(json, skin->Document.Report);
        json.EndObject();
        std::cout << '\n';
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        const std::pair<const char*, const TBitmap*> pictures[] = {
            {"normal", &skin->States.Normal}, {"pressed", &skin->States.Pressed}, {"inactive", &skin->States.Inactive}};
        for (const auto& [name, state] : pictures) {
            TBitmap picture = *state;
            picture.SetPixelFormat(TPixelFormat::pf24bit);
            SaveImageFile(outDir / name, picture, TImageFormat::Bmp);
        }
        return 0;
    } catch (const std::exception& e) {
        return ReportFailure(context, e);
    }
}

} // namespace

int main(int argc, char** argv)
{
    o2t::KeepExtractedArchives(true);
    if (argc > 1 && std::string_view(argv[1]) == "preview") return Preview(argc - 1, argv + 1);
    return o2t::RunO2t(argc, argv, std::cout, std::cerr);
}
