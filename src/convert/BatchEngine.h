#pragma once
// Converting many skins at once: every skin file and every skin of every
// archive below some folders, into the same relative places below one
// output folder, several at a time. One skin's failure never stops the
// others.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/AnsiText.h"
#include "base/SessionPaths.h"
#include "convert/Converter.h"
#include "image/ImageCache.h"
#include "skin/ConversionReport.h"

namespace o2t {

class TSkinArchive;

// One thing found to convert: a skin file, or an archive whose skins are
// converted one by one.
struct TBatchJob {
    std::filesystem::path Skin; // the skin file or the archive
    std::filesystem::path Root; // the folder it was found below (as given)
    // The target skin file, below RunBatch's output folder when relative; for
    // an archive, each skin's follows from its save name.
    std::filesystem::path Output;
    bool Archive = false;
    // For an archive: the skins to convert, by their names inside it; empty: every one.
    std::vector<std::string> Only;
    // An archive extracted already (by ListBatchSkins), converted from there.
    std::shared_ptr<const TSkinArchive> Extracted;
};

// The skin files (".ini") and archives below the folders, and the files and
// archives given themselves, in order: each folder's finds sorted by path.
// With an empty outDir the outputs are relative, for a folder chosen later.
// Throws EFOpenError for a path that is none of these.
std::vector<TBatchJob> FindBatchJobs(const std::vector<std::filesystem::path>& roots,
                                     const std::filesystem::path& outDir);

// One skin a batch would convert, as a list to choose from shows it.
struct TBatchSkin {
    std::size_t Job = 0; // its job, by index
    // As TBatchSkinDone names it: the skin file, or the archive with the
    // skin's path inside it.
    std::filesystem::path Skin;
    std::string Name; // the skin's path inside its archive; empty for a skin file or an unreadable archive
};

// Every skin of the jobs, in the order a batch converts them. Archives are
// extracted to list their skins, and keep the extraction (in
// TBatchJob::Extracted) for the batch; one that cannot be read is listed as
// itself, and fails with its message when converted.
std::vector<TBatchSkin> ListBatchSkins(std::vector<TBatchJob>& jobs);

// The jobs narrowed to some of their listed skins: a job none of whose skins
// is chosen is left out, and an archive converts the chosen skins only.
std::vector<TBatchJob> ChosenBatchJobs(const std::vector<TBatchJob>& jobs, const std::vector<TBatchSkin>& chosen);

// What one converted (or failed) skin tells.
struct TBatchSkinDone {
    std::filesystem::path Skin;   // as shown: the skin file, or the archive with the skin's path inside it
    std::filesystem::path Output; // the target skin file (when it got that far)
    bool Converted = false;
    std::string Message;                       // the error report's text of a failure
    const TConversionReport* Report = nullptr; // the skin's notes, for a converted skin
    // For a converted skin: its face name (skin text) and the three main
    // images written, in state order.
    AnsiString FaceName;
    std::vector<std::filesystem::path> MainImages;
    // A converted skin with nothing in it (no element at all): it converts,
    // but the target skin is blank.
    bool Empty = false;
    std::string Detail; // a failure's detail (ErrorDetail), such as the file it is about
};

struct TBatchOptions {
    TSessionPaths Paths;                          // side files; each skin's "tmp" goes to a private folder
    TStringList NotShowCaptions;                  // read once for the whole batch
    TConvertOptions Convert;                      // display and save options (next faces are mapped by the batch)
    unsigned Workers = 1;                         // skins converted at a time
    std::size_t ImageBudget = 256u * 1024 * 1024; // decoded images kept, shared by every worker
    bool Gallery = false;                         // also write OUTDIR/index.html, a page of pictures of the batch
    // Called as each skin starts (Converted false, no message) and ends,
    // one call at a time, on the worker's thread.
    // A throw from a converted skin's call fails that skin.
    std::function<void(const TBatchSkinDone&, bool finished)> OnSkin;
    // Called after each job (a skin file, or an archive with all its skins)
    // with the jobs done and the jobs there are, one call at a time.
    std::function<void(std::size_t done, std::size_t jobs)> OnProgress;
    // Set to stop: skins not yet started are left out, those under way end.
    const std::atomic<bool>* Cancel = nullptr;
    // The decoded images to share, with their budget; none: a cache of
    // ImageBudget. Either way a picture stays only while a skin of its
    // folder or archive is still to come.
    std::shared_ptr<TImageCache> Images;
};

struct TBatchFailure {
    std::filesystem::path Skin;
    std::string Message;
    std::string Detail; // ErrorDetail: what the message leaves out, such as the file
};

struct TBatchResult {
    std::vector<std::filesystem::path> Converted; // the target files, in the order they were done
    // The skins (as TBatchSkinDone names them) that converted with nothing
    // in them, sorted; their targets are in Converted too.
    std::vector<std::filesystem::path> Empty;
    std::vector<TBatchFailure> Failures; // sorted by skin; a page of pictures that could not be written last
    TReportCounts Notes{};               // over every converted skin
    bool Cancelled = false;
};

// Converts the jobs into outDir with the options. Next-face references
// point at the files this batch writes where the faces are among its
// skins, else where a save of the face on its own would write.
// With Gallery set, the page of pictures is written once every skin has
// ended (after a cancel, of the skins done); when that fails, the page's
// path and the message are the last failure.
TBatchResult RunBatch(const std::vector<TBatchJob>& jobs, const std::filesystem::path& outDir,
                      const TBatchOptions& options);

} // namespace o2t
