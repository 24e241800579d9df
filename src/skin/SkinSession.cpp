/*
 * Sets up a session and gives it the basics the other operations build on: the reset state of a
 * record, fonts made on demand, and the way from a skin text to a native file. Lookups depend on
 * SkinDir and skinFolder_ describing the same folder, one as text and one as a path.
 */
#include "skin/SkinSession.h"

#include "image/FileIO.h"
#include "preview/FontSystem.h"
#include "skin/LineFile.h"
#include "skin/NativePath.h"

TBtn ResetBtn()
{
    TBtn btn;
    btn.FontColor = "0x00FFFFFF";
    return btn;
}

TSkinSession::TSkinSession() : TSkinSession(TSessionPaths{ExecutableDir(), ExecutableDir()}) {}

TSkinSession::TSkinSession(TSessionPaths paths) : Btns(kTableSlots), paths_(std::move(paths)) {}

// Defined here, where TFontSystem is a complete type, as the unique_ptr needs to delete it.
TSkinSession::~TSkinSession() = default;

TFontSystem& TSkinSession::Fonts()
{
    // Created at the first use and then kept, so a session that never asks for fonts does not
    // build them.
    if (!fonts_) fonts_ = std::make_unique<TFontSystem>();
    return *fonts_;
}

void TSkinSession::ResetBtns()
{
    const TBtn reset = ResetBtn();
    for (TBtn& btn : Btns) btn = reset;
}

void TSkinSession::LoadNotShowCaptions()
{
    NotShowCaptions.clear();
    LoadLines(SideFile("NotShowCaptions.dat"), NotShowCaptions);
}

std::filesystem::path TSkinSession::NativePath(const AnsiString& text) const
{
    TNameMatch ignored;
    return NativePath(text, ignored);
}

std::filesystem::path TSkinSession::NativePath(const AnsiString& text, TNameMatch& match) const
{
    if (!SkinDir.empty() && text.starts_with(SkinDir))
        return ResolveSkinFile(skinFolder_, std::string_view(text).substr(SkinDir.size()), &match);
    const std::filesystem::path native = TextToNative(text);
    return native.is_absolute() ? ResolveSkinFile("/", text, &match)
                                : ResolveSkinFile(std::filesystem::current_path(), text, &match);
}

bool TSkinSession::SkinFileExists(const AnsiString& text) const { return FileExists(NativePath(text)); }
