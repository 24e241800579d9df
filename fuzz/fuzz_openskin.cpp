// A whole open, preview and save over a skin file made of arbitrary bytes.
// The bytes become the ".ini" of a skin folder in a private temporary folder,
// beside small valid and broken images, a next face and a copy of the side
// files. Each input opens the skin in a fresh session, composes the preview
// with the display options flipped, and saves the converted skin, once as
// PNG and once as BMP as the input's length decides. Failures the tool
// reports (EO2TError and its kinds) are expected; any other exception, a
// crash, a leak or a hang is a finding. After every save, successful or not,
// no temporary file may be left beside the output.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "image/BmpDecoder.h"
#include "image/PngDecoder.h"
#include "base/Errors.h"
#include "base/PrivateFolder.h"
#include "session/SkinSession.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define O2T_FUZZ_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define O2T_FUZZ_LSAN 1
#endif
#ifdef O2T_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace o2t;

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TBitmap Pattern(int width, int height, TPixelFormat format)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, (x + y) % 3 == 0 ? clFuchsia : RGBColor(x * 16, y * 16, 128));
    return bitmap;
}

// Our encoder writes no alpha; libpng's simple writer does.
std::vector<std::uint8_t> RgbaPng(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(i * 7);
        pixels[i + 1] = static_cast<std::uint8_t>(i * 3);
        pixels[i + 2] = 200;
        pixels[i + 3] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i * 11);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    FUZZ_CHECK(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    FUZZ_CHECK(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes)
{
    bytes.resize(bytes.size() * 2 / 3);
    return bytes;
}

// The private folder: side files, the skin folder with its images, and the
// output folder. Removed at exit.
class TFuzzFolder {
  public:
    TFuzzFolder()
    {
        Data = Root / "data";
        Skin = Root / "skin";
        Out = Root / "out";
        for (const fs::path& dir : {Data, Skin, Skin / "images", Skin / "images" / "folder.png", Out})
            fs::create_directories(dir);
        for (const char* name : {"CommandID.dat", "Convert.dat", "NotShowCaptions.dat"})
            fs::copy_file(fs::path(O2T_DATA_DIR) / name, Data / name);

        const fs::path images = Skin / "images";
        WriteFile(images / "window.bmp", EncodeBmp(Pattern(48, 32, TPixelFormat::pf24bit)));
        WriteFile(images / "window.png", RgbaPng(48, 32));
        WriteFile(images / "button.png", RgbaPng(8, 16));
        WriteFile(images / "button.bmp", EncodeBmp(Pattern(8, 16, TPixelFormat::pf8bit)));
        WriteFile(images / "bar.bmp", EncodeBmp(Pattern(20, 6, TPixelFormat::pf4bit)));
        WriteFile(images / "mono.bmp", EncodeBmp(Pattern(9, 4, TPixelFormat::pf1bit)));
        WriteFile(images / "key.png", EncodePng(Pattern(6, 6, TPixelFormat::pf8bit)));
        WriteFile(images / "wide.png", EncodePng(Pattern(300, 2, TPixelFormat::pf24bit)));
        WriteFile(images / "cut.bmp", Cut(EncodeBmp(Pattern(8, 8, TPixelFormat::pf24bit))));
        WriteFile(images / "cut.png", Cut(RgbaPng(8, 8)));
        WriteFile(images / "text.png", "not a picture");
        WriteFile(images / "text.bmp", "BM not a picture");
        WriteFile(images / "empty.bmp", "");
        WriteFile(images / "empty.png", "");
        WriteFile(Skin / "next.ini", "[Window]\r\nCommandID=1\r\nImage=images\\window.bmp\r\n");
    }
    // Removed at exit, with everything in it.
    TPrivateFolder Private{"o2t-fuzz-"};
    fs::path Root = Private.Path(), Data, Skin, Out;
};

TFuzzFolder& Folder()
{
    static TFuzzFolder folder;
    return folder;
}

// A save leaves complete files or none: never a temporary one.
void CheckNoTemporaryFiles(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        FUZZ_CHECK(entry.path().filename().string().find(".tmp") == std::string::npos);
}

void EmptyFolder(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

void Run(TSkinSession& session, const fs::path& skinFile, bool asPng)
{
    session.LoadNotShowCaptions();
    try {
        session.OpenSkin(skinFile);
    } catch (const EO2TError&) {
        return;
    }
    try {
        TDisplayOptions options;
        options.ShowBars = true;
        options.ShowAnalyzer = true;
        options.AlphaFirst = false;
        options.AllCaptions = true;
        session.SetDisplayOptions(options);
        session.Recompose();
        for (int row = 0; row < session.Document.ElementCount(); row += 7)
            session.ListBox1Click(row);
        options.AlphaFirst = true;
        session.SetDisplayOptions(options);
        session.Recompose();
    } catch (const EO2TError&) {
    }
    TConvertOptions convert = session.ConvertOptions();
    convert.SaveAsPng = asPng;
    session.SetConvertOptions(convert);
    try {
        session.WriteTargetSkin(Folder().Out / "skin.ssf");
    } catch (const EO2TError&) {
    }
    CheckNoTemporaryFiles(Folder().Out);
}

// The first composition with captions sets fontconfig up for good; doing it
// once before any input keeps that from counting as a leak of the input.
void WarmUp()
{
    static const bool done = [] {
#ifdef O2T_FUZZ_LSAN
        __lsan_disable();
#endif
        TFuzzFolder& folder = Folder();
        const fs::path file = folder.Skin / "warm.ini";
        WriteFile(file, "[Title]\r\nCommandID=300\r\nWidth=80\r\nHeight=12\r\nCaption=Warm\r\nOption=CAPTION\r\n");
        {
            TSkinSession session(TSessionPaths{folder.Data, folder.Root});
            Run(session, file, true);
        }
        EmptyFolder(folder.Out);
#ifdef O2T_FUZZ_LSAN
        __lsan_enable();
#endif
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WarmUp();
    TFuzzFolder& folder = Folder();
    const fs::path file = folder.Skin / "skin.ini";
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        TSkinSession session(TSessionPaths{folder.Data, folder.Root});
        Run(session, file, size % 2 == 0);
    }
    EmptyFolder(folder.Out);
    return 0;
}
