#pragma once
// Saving: an open skin converted into a target skin file and its image
// folder, with the main images composed for the occasion into bitmaps of the
// converter's own (the preview is never touched by a save).

#include <filesystem>
#include <vector>

#include "base/SessionPaths.h"
#include "convert/NextFaceReferences.h"
#include "image/GraphicUnit.h"
#include "preview/Composer.h"
#include "skin/SkinDocument.h"

namespace o2t {

// How a save encodes its three main images: side by side (a single save has
// the machine's cores to itself) or one after the other (a batch that already
// converts a skin on every core it may use).
enum class TMainImageEncoding { SideBySide, OneByOne };

struct TConvertOptions {
    TDisplayOptions Display; // the alpha choice and every caption shape the main images
    bool SaveAsPng = true;   // PNG images, else BMP
    TMainImageEncoding Encoding = TMainImageEncoding::SideBySide;
    TNextFaceOutput NextFaceOutput; // where next faces are converted to; empty: beside them
    // Creates the output's folder, and those above it, once the images are
    // composed, so that a skin that cannot be composed leaves no empty
    // folder behind (the command line, a batch); else the folder must
    // exist, as the Save dialog's does.
    bool CreateOutputFolder = false;
    // Lets the composer's decoded pictures go once the main images are
    // composed, and gives the memory back, before the encoding takes its
    // own: for a program that converts one skin and ends. The few images
    // the save writes apart (bars, analyzer) are decoded again. The window
    // keeps its pictures for the next composition, a batch its folders'.
    bool ReleasePictures = false;

    TImageFormat ImageFormat() const { return SaveAsPng ? TImageFormat::Png : TImageFormat::Bmp; }
};

// Writes the target skin for the chosen path (".ini" becomes ".ssf") and its
// image folder, reading "Convert.dat" from the paths. The files change
// together: each is written beside its target first, and only when all are
// complete are they put in place, the images before the target file, in a
// pass that undoes itself (base/StagedFiles.h) with its record beside the
// target file (TOutputNames::CommitRecord); a failure leaves the previous
// skin as it was, with no temporary file. A pass a cut save left to the
// same place is finished or undone first, and its temporaries removed. Once the files are in
// place they are added to written in order. The document takes the save's
// notes (they replace the last save's) and the tips the converter gives
// next-face buttons without one. Throws on the first failure.
void ConvertSkin(TSkinDocument& document, TComposer& composer, const TSessionPaths& paths,
                 const std::filesystem::path& chosenPath, const TConvertOptions& options,
                 std::vector<std::filesystem::path>& written);

} // namespace o2t
