/*
 * Prepares the folders and side files a skin needs, then takes a skin through reading, composing
 * and saving. The setters and the two write methods put files in place. Open and OpenArchive read
 * into document_ and compose it at once, and Save converts that document with the same composer,
 * so one of them has to come first.
 */
#include "support/SkinFixture.h"

#include "base/NativeText.h"
// Only to destroy the window model of the suites that make one.
#include "session/SkinSession.h"
#include "skin/SkinSource.h"

namespace o2t::testsupport {

using namespace o2t;

// Puts a carriage return before every line feed. Text that already has "\r\n" would end up with
// "\r\r\n", so pass bare line feeds.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TSkinFixture::TSkinFixture() : composer_(std::make_unique<TComposer>())
{
    std::filesystem::create_directories(DataDir());
    std::filesystem::create_directories(SkinDir());
    CopySideFiles(DataDir());
}

// Defined here because destroying the session needs the complete TSkinSession type.
TSkinFixture::~TSkinFixture() = default;

void TSkinFixture::SetCommandMap(std::string_view text)
{
    WriteBytes(DataDir() / "CommandID.dat", WithCrLf(text));
}
void TSkinFixture::SetConvertTable(std::string_view text)
{
    WriteBytes(DataDir() / "Convert.dat", WithCrLf(text));
}
void TSkinFixture::SetNotShowCaptions(std::string_view text)
{
    WriteBytes(DataDir() / "NotShowCaptions.dat", WithCrLf(text));
}

std::filesystem::path TSkinFixture::WriteSkin(const std::string& name, std::string_view text)
{
    // Names here are UTF-8, as the sources are.
    const auto path = SkinDir() / Utf8ToPath(name);
    WriteBytes(path, WithCrLf(text));
    return path;
}

std::filesystem::path TSkinFixture::WriteSkinFile(const std::filesystem::path& relative, std::string_view bytes)
{
    const auto path = SkinDir() / relative;
    // Written unchanged, unlike in WriteSkin, since a line ending added to binary data would
    // damage it.
    WriteBytes(path, bytes);
    return path;
}

const TReadSettings& TSkinFixture::Settings()
{
    // Built on the first call and then kept, so captions set after that are not read into it.
    if (!settings_) {
        settings_ = std::make_unique<TReadSettings>();
        settings_->Paths = Paths();
        settings_->NotShowCaptions = ReadNotShowCaptions(Paths());
        settings_->Images = &composer_->Images();
    }
    // Set outside the cached part, so a new DecodeThreads counts from the next read.
    settings_->DecodeThreads = DecodeThreads;
    return *settings_;
}

void TSkinFixture::Open(const std::filesystem::path& skin)
{
    TSkinSource(skin).Read(document_, 0, Settings());
    Compose();
}

void TSkinFixture::OpenArchive(std::shared_ptr<const TSkinArchive> archive, std::size_t index)
{
    ReadArchiveSkin(document_, std::move(archive), index, Settings());
    Compose();
}

void TSkinFixture::Compose()
{
    composer_->SetStateThreads(StateThreads);
    composer_->Compose(document_, Display, TCompositionUse::Preview, states_);
}

std::vector<std::filesystem::path> TSkinFixture::Save(const std::filesystem::path& chosen)
{
    TConvertOptions options;
    options.Display = Display;
    options.SaveAsPng = SaveAsPng;
    options.ReleasePictures = ReleasePictures;
    // Emptied first so that it lists this save alone. As a member it can still be looked at when
    // ConvertSkin throws and nothing is returned.
    Written.clear();
    ConvertSkin(document_, *composer_, Paths(), chosen, options, Written);
    return Written;
}

} // namespace o2t::testsupport
