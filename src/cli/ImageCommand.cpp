// o2t image: one image file as the tool loads it.

#include "cli/Subcommands.h"

#include "cli/Json.h"
#include "image/GraphicUnit.h"
#include "cli/PathOption.h"

namespace o2t {

// Defers the loading and saving to the action, which runs after parsing; the shared options carry
// the two paths from the parser to it.
void AddImageCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        std::filesystem::path File;
        std::filesystem::path Prefix;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand(
        "image", "Load one BMP or PNG image as the tool does; write PREFIX.bmp and, with an alpha channel, "
                 "PREFIX-mask.bmp; print its facts as JSON");
    AddPathOption(*command, "FILE", options->File, "The image file")->required();
    AddPathOption(*command, "-o,--output", options->Prefix, "Prefix of the files written")->required();
    command->callback([&context, &action, options] {
        action = [&context, options] {
            TBitmap color, alpha;
            bool hasAlpha = false;
            TColor transparent = clNone;
            // Only a PNG can change hasAlpha and transparent. For any other kind they stay false
            // and clNone, so no mask is written and the JSON shows clNone's value.
            if (ImageKindOf(options->File) == TImageKind::Png) {
                hasAlpha = LoadPngFileAlpha(options->File, color, alpha);
                transparent = GetTransparentColor(options->File);
            } else {
                LoadImageFile(options->File, color);
            }
            std::filesystem::path prefix = options->Prefix;
            // The prefix goes in without an extension: with "out/a" the image is meant to become
            // "out/a.bmp".
            SaveImageFile(prefix, color, TImageFormat::Bmp);
            // The suffix has to join the last name, giving "out/a-mask", whereas the path operator
            // / would start a new component. The detour through UTF-8 keeps names outside ASCII
            // intact.
            if (hasAlpha) SaveImageFile(Utf8ToPath(PathToUtf8(prefix) + "-mask"), alpha, TImageFormat::Bmp);
            // Output starts after loading and saving, so an exception from either leaves no
            // half-written object on the stream.
            TJsonWriter json(context.Out);
            json.BeginObject();
            json.Field("width", color.Width());
            json.Field("height", color.Height());
            json.Field("bitsPerPixel", BitsPerPixel(color.PixelFormat()));
            json.Field("hasAlpha", hasAlpha);
            json.Field("transparentColor", transparent);
            json.EndObject();
            return 0;
        };
    });
}

} // namespace o2t
