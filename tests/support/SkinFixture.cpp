#include "support/SkinFixture.h"

namespace testsupport {

std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TSkinFixture::TSkinFixture()
{
    std::filesystem::create_directories(DataDir());
    std::filesystem::create_directories(SkinDir());
    CopySideFiles(DataDir());
}

void TSkinFixture::SetCommandMap(std::string_view text) { WriteBytes(DataDir() / "CommandID.dat", WithCrLf(text)); }
void TSkinFixture::SetConvertTable(std::string_view text) { WriteBytes(DataDir() / "Convert.dat", WithCrLf(text)); }
void TSkinFixture::SetNotShowCaptions(std::string_view text)
{
    WriteBytes(DataDir() / "NotShowCaptions.dat", WithCrLf(text));
}

std::filesystem::path TSkinFixture::WriteSkin(const std::string& name, std::string_view text)
{
    const auto path = SkinDir() / name;
    WriteBytes(path, WithCrLf(text));
    return path;
}

std::filesystem::path TSkinFixture::WriteSkinFile(const std::filesystem::path& relative, std::string_view bytes)
{
    const auto path = SkinDir() / relative;
    WriteBytes(path, bytes);
    return path;
}

TSkinSession& TSkinFixture::Session()
{
    if (!session_) {
        session_ = std::make_unique<TSkinSession>(TSessionPaths{DataDir(), DataDir()});
        session_->LoadNotShowCaptions();
    }
    return *session_;
}

} // namespace testsupport
