#pragma once
// A skin folder and a session with its own side files and "tmp", in a
// temporary folder per test.

#include <memory>
#include <string>

#include "skin/SkinSession.h"
#include "support/TestSupport.h"

namespace testsupport {

class TSkinFixture {
public:
    // Side files are the project's own unless replaced with the setters.
    TSkinFixture();

    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path DataDir() const { return dir_ / "data"; }
    std::filesystem::path SkinDir() const { return dir_ / "skin"; }

    void SetCommandMap(std::string_view text);
    void SetConvertTable(std::string_view text);
    void SetNotShowCaptions(std::string_view text);
    // Writes skin/NAME (an .ini text given with "\n" line ends, written with CR LF).
    std::filesystem::path WriteSkin(const std::string& name, std::string_view text);
    // Writes a file below the skin folder.
    std::filesystem::path WriteSkinFile(const std::filesystem::path& relative, std::string_view bytes);

    // A fresh session over this fixture's side files (NotShowCaptions read).
    TSkinSession& Session();

private:
    TTempDir dir_;
    std::unique_ptr<TSkinSession> session_;
};

// "\n" line ends to CR LF.
std::string WithCrLf(std::string_view text);

} // namespace testsupport
