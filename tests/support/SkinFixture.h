#pragma once
// A skin folder with side files of its own, "tmp" included, in a temporary
// folder per test; and the core over it: a document, a composer and the
// three states, opened and composed as the window does.

#include <memory>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "preview/Composer.h"
#include "skin/SkinReader.h"
#include "support/TestSupport.h"

namespace o2t {

using namespace o2t;
class TSkinArchive;
class TSkinSession;
} // namespace o2t

namespace o2t::testsupport {

class TSkinFixture {
  public:
    // Side files are the project's own unless replaced with the setters.
    TSkinFixture();
    ~TSkinFixture();

    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path DataDir() const { return dir_ / "data"; }
    std::filesystem::path SkinDir() const { return dir_ / "skin"; }
    o2t::TSessionPaths Paths() const { return {DataDir(), DataDir()}; }

    void SetCommandMap(std::string_view text);
    void SetConvertTable(std::string_view text);
    void SetNotShowCaptions(std::string_view text);
    // Writes skin/NAME (an .ini text given with "\n" line ends, written with CR LF).
    std::filesystem::path WriteSkin(const std::string& name, std::string_view text);
    // Writes a file below the skin folder.
    std::filesystem::path WriteSkinFile(const std::filesystem::path& relative, std::string_view bytes);

    // --- the core over this fixture's side files ("NotShowCaptions.dat" is
    // read at the first use) ---
    o2t::TSkinDocument& Doc() { return document_; }
    o2t::TComposer& Composer() { return *composer_; }
    o2t::TStateBitmaps& States() { return states_; }
    // What Compose and Save use; the window's start values.
    o2t::TDisplayOptions Display;
    bool SaveAsPng = true;
    bool ReleasePictures = false; // the save's
    unsigned DecodeThreads = 1;   // the open's
    unsigned StateThreads = 1;    // the composer's

    // Reads the skin into the document and composes it for the preview.
    void Open(const std::filesystem::path& skin);
    void OpenArchive(std::shared_ptr<const o2t::TSkinArchive> archive, std::size_t index);
    void Compose();
    // Converts the document as a save does; returns the files written, which
    // Written also holds (none after a failure: a save changes all or nothing).
    std::vector<std::filesystem::path> Save(const std::filesystem::path& chosen);
    std::vector<std::filesystem::path> Written;

    // A fresh window model over this fixture's side files (NotShowCaptions
    // read); defined for the suites that link the session.
    o2t::TSkinSession& Session();

  private:
    const o2t::TReadSettings& Settings();

    TTempDir dir_;
    std::unique_ptr<o2t::TComposer> composer_;
    std::unique_ptr<o2t::TReadSettings> settings_;
    o2t::TSkinDocument document_;
    o2t::TStateBitmaps states_;
    std::unique_ptr<o2t::TSkinSession> session_;
};

// "\n" line ends to CR LF.
std::string WithCrLf(std::string_view text);

} // namespace o2t::testsupport
