#pragma once
// The names a save derives from the path the user chose.

#include <array>
#include <filesystem>
#include <string>

#include "base/AnsiText.h"
#include "image/GraphicUnit.h"

namespace o2t {

// The three main images' base names, in state order (normal, pressed,
// inactive); the last is spelt as the target player looks for it.
inline constexpr std::array<const char*, 3> kMainImageNames{"main", "main-pressed", "main-inavtive"};

struct TOutputNames {
    std::filesystem::path OutputPath;   // ".ini" replaced by ".ssf"
    std::filesystem::path OutputFolder; // the folder of the output path
    AnsiString BaseName;                // file name without extension, as skin text
    std::filesystem::path ImageFolder;  // OutputFolder / (BaseName + "-img")
    AnsiString ImageFolderName;         // BaseName + "-img", as skin text
    std::string ImageExtension;         // ".png" or ".bmp"
    // The record of a save's pass of renames, while it runs: the output
    // path with the extension ".o2t-commit".
    std::filesystem::path CommitRecord;

    // The base name of an image file inside the image folder (no extension).
    std::filesystem::path ImageBase(const char* name) const { return ImageFolder / name; }
    // The image file itself: its base name with the extension.
    std::filesystem::path ImageFile(const char* name) const
    {
        std::filesystem::path file = ImageBase(name);
        file += ImageExtension;
        return file;
    }
    // How the target file refers to an image: folder name, a backslash, the file name.
    AnsiString ImageReference(const char* name) const { return ImageFolderName + "\\" + name + ImageExtension; }
};

// Throws EO2TError when the base name cannot be written as code page 932
// text, which the target file needs.
TOutputNames DeriveOutputNames(const std::filesystem::path& chosenPath, TImageFormat format);

} // namespace o2t
