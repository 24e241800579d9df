#pragma once
// Opening a skin: the element table from the skin file, the command map, and
// the images' sizes and key colours.

#include <cstddef>
#include <filesystem>
#include <memory>

#include "base/AnsiText.h"
#include "base/SessionPaths.h"
#include "image/ImageCache.h"
#include "skin/SkinDocument.h"

namespace o2t {

class TSkinArchive;

// What an open needs beside the skin file.
struct TReadSettings {
    TSessionPaths Paths;           // "CommandID.dat", read at every open; "tmp", written
    TStringList NotShowCaptions;   // read once at start; its first line is not an entry
    TImageCache* Images = nullptr; // decoded images, shared with the composer
    // How many threads decode the skin's images into Images before its
    // sections are read; 1 decodes each as its section is read. A batch,
    // whose skins already take a thread each, keeps 1.
    unsigned DecodeThreads = 1;
};

// Reads "NotShowCaptions.dat"; throws EFOpenError.
TStringList ReadNotShowCaptions(const TSessionPaths& paths);

// Reads a skin file into the document, which holds nothing of what it held
// before (an archive the file lies in stays). The table is filled section by
// section; a failure leaves what was read before it. An archive or a folder
// is opened through TSkinSource, which alone tells them from a skin file.
void ReadSkin(TSkinDocument& document, const std::filesystem::path& skinFile, const TReadSettings& settings);

// One of the skins of an extracted archive; the document keeps the archive.
// Throws EListError for an index beyond its skins.
void ReadArchiveSkin(TSkinDocument& document, std::shared_ptr<const TSkinArchive> archive, std::size_t index,
                     const TReadSettings& settings);

} // namespace o2t
