/*
 * Converts many skins in one run. The paths given become jobs, one per skin file or archive; a
 * caller may list the skins inside them and narrow the jobs to a choice before running them.
 * Worker threads then draw jobs from a shared counter, and each skin is read, composed and written
 * with its own working folder, while skins of one folder or archive share cached pictures. A skin
 * that fails is recorded and the rest go on. The results are put together only after every worker
 * has been joined.
 */
#include "convert/BatchEngine.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/NativeText.h"
#include "base/PrivateFolder.h"
#include "base/TextHelpers.h"
#include "convert/Gallery.h"
#include "convert/OpenedSkin.h"
#include "convert/OutputNames.h"
#include "skin/SkinArchive.h"
#include "skin/SkinFolder.h"
#include "skin/SkinReader.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

bool HasIniExtension(const fs::path& p)
{
    return HasSkinExtension(PathToUtf8(p.extension()));
}

// Only the last extension is replaced: "Blue.v2.ini" becomes "Blue.v2.ssf".
fs::path WithSsf(const fs::path& p)
{
    fs::path out = p;
    out.replace_extension(".ssf");
    return out;
}

TBatchJob SkinFileJob(const fs::path& skin, const fs::path& root, const fs::path& output)
{
    TBatchJob job;
    job.Skin = skin;
    job.Root = root;
    job.Output = output;
    return job;
}

// Whether the job converts the archive's skin of that name.
bool ConvertsArchiveSkin(const TBatchJob& job, const std::string& name)
{
    // An empty Only means no choice was made, so the whole archive is converted.
    return job.Only.empty() || std::find(job.Only.begin(), job.Only.end(), name) != job.Only.end();
}

// Output stays empty, since an archive yields one output per skin, named in RunArchive from the
// archive's contents.
TBatchJob ArchiveJob(const fs::path& archive, const fs::path& root)
{
    TBatchJob job;
    job.Skin = archive;
    job.Root = root;
    job.Archive = true;
    return job;
}

// The workers' shared state: the next job, the results, and the one lock
// the callbacks run under.
class TBatchRun {
  public:
    TBatchRun(const std::vector<TBatchJob>& jobs, const fs::path& outDir, const TBatchOptions& options)
        : jobs_(jobs), outDir_(outDir), options_(options),
          images_(options.Images ? options.Images : std::make_shared<TImageCache>(options.ImageBudget))
    {
        // Both maps are filled before any worker starts. Pending has to count every job of a group
        // up front, or the first job to end would take the count to zero and give up pictures the
        // others still need. For a skin file listed twice, emplace keeps the first target.
        for (const TBatchJob& job : jobs_) {
            ++pictures_[PictureGroup(job)].Pending;
            if (!job.Archive) targets_.emplace(job.Skin.lexically_normal(), outDir_ / job.Output);
        }
    }

    void Work()
    {
        // The atomic counter hands each index to one worker, so jobs need no lock to be shared
        // out. A worker stops once its index reaches the number of jobs.
        for (std::size_t i; (i = next_++) < jobs_.size();) {
            // Cancelling takes effect between skins; one already being converted is finished.
            if (Cancelled()) return;
            const TBatchJob& job = jobs_[i];
            if (job.Archive)
                RunArchive(job);
            else
                RunSkin(job, job.Skin, outDir_ / job.Output, TSkinSource(job.Skin), 0);
            // Declared before the lock so that it is destroyed after it: the lease, and whatever
            // pictures go with it, is released with neither mutex held.
            const std::shared_ptr<TImageCache> ended = JobEnded(job);
            std::lock_guard lock(mutex_);
            ++jobsDone_;
            if (options_.OnProgress) options_.OnProgress(jobsDone_, jobs_.size());
        }
    }

    // Takes no lock, so it may run only after all workers are joined, and only once, as it moves
    // the result out. Failures and Empty are sorted because workers end in no fixed order;
    // Converted stays in the order of completion.
    TBatchResult Result()
    {
        std::sort(result_.Failures.begin(), result_.Failures.end(),
                  [](const TBatchFailure& a, const TBatchFailure& b) { return a.Skin < b.Skin; });
        std::sort(result_.Empty.begin(), result_.Empty.end());
        result_.Cancelled = Cancelled();
        if (options_.Gallery) WritePage();
        return std::move(result_);
    }

  private:
    bool Cancelled() const { return options_.Cancel && options_.Cancel->load(); }

    // The skins of one folder, or of one archive, share pictures (next faces,
    // common images); those of different ones are taken not to.
    static fs::path PictureGroup(const TBatchJob& job) { return job.Archive ? job.Skin : job.Skin.parent_path(); }

    // The pictures of the job's group, held while a job of the group is to come.
    std::shared_ptr<TImageCache> Pictures(const TBatchJob& job)
    {
        std::lock_guard lock(picturesMutex_);
        TPictureGroup& group = pictures_.at(PictureGroup(job));
        // The lease is taken when the first skin of the group asks for it, so groups not yet
        // reached hold none.
        if (!group.Images) group.Images = images_->Lease();
        return group.Images;
    }

    // The group's lease once its last job has ended, for the caller to let
    // go of outside the lock.
    std::shared_ptr<TImageCache> JobEnded(const TBatchJob& job)
    {
        std::lock_guard lock(picturesMutex_);
        TPictureGroup& group = pictures_.at(PictureGroup(job));
        // With three skins in a folder, Pending goes 3, 2, 1, 0, and only the job that brings it
        // to 0 receives the lease; the others get null.
        return --group.Pending == 0 ? std::move(group.Images) : nullptr;
    }

    // Callers hold mutex_, so the callback never runs on two workers at once. A callback must not
    // wait for another worker's progress.
    void Tell(const TBatchSkinDone& done, bool finished)
    {
        if (options_.OnSkin) options_.OnSkin(done, finished);
    }

    void Failed(const fs::path& shown, const std::exception& e)
    {
        // The mutex is not recursive, so this must be called without holding it. In RunSkin,
        // unwinding has released the lock before the handler gets here.
        std::lock_guard lock(mutex_);
        TBatchSkinDone done{shown, {}, false, ErrorReportText(e.what()), nullptr, {}, {}, false, ErrorDetail(e)};
        result_.Failures.push_back({shown, done.Message, done.Detail});
        if (options_.Gallery) gallery_.Cards.push_back(GalleryCard(done));
        Tell(done, true);
    }

    // The cards in the order of the skins' paths, whichever worker ended them.
    void WritePage()
    {
        std::sort(gallery_.Cards.begin(), gallery_.Cards.end(),
                  [](const TGalleryCard& a, const TGalleryCard& b) { return a.Skin < b.Skin; });
        // Relies on Result having set Cancelled first.
        gallery_.Cancelled = result_.Cancelled;
        try {
            CreateFolders(outDir_);
            WriteGallery(gallery_, outDir_);
        } catch (const std::exception& e) {
            // A page that cannot be written becomes one more failure, under the page's own path
            // and after the sorted ones; the converted skins still count.
            result_.Failures.push_back({outDir_ / "index.html", ErrorReportText(e.what()), ErrorDetail(e)});
        }
    }

    // One skin with a composer, a document and a "tmp" of its own.
    void RunSkin(const TBatchJob& job, const fs::path& shown, const fs::path& output, const TSkinSource& skins,
                 std::size_t index)
    {
        {
            std::lock_guard lock(mutex_);
            Tell({shown, output, false, {}, nullptr, {}, {}, false, {}}, false);
        }
        try {
            const TPrivateFolder work("o2t-batch-");
            TReadSettings settings{{options_.Paths.DataDir, work.Path()}, options_.NotShowCaptions, nullptr};
            TComposer composer(Pictures(job));
            // The settings are built before the composer exists, so the pointer is filled in here,
            // before the document is read. Reading and composing then use the same images.
            settings.Images = &composer.Images();
            TSkinDocument document = OpenReadySkin(skins, index, settings, options_.Convert.Display);
            TConvertOptions convert = options_.Convert;
            // Captures the document by reference, which works because ConvertSkin runs within this
            // scope.
            convert.NextFaceOutput = [&](const fs::path& source) { return NextFaceOutput(job, document, source); };
            convert.CreateOutputFolder = true;
            std::vector<fs::path> written;
            ConvertSkin(document, composer, settings.Paths, output, convert, written);
            const TOutputNames names = DeriveOutputNames(output, convert.ImageFormat());
            TBatchSkinDone done{shown, output, true, {}, &document.Report, document.FaceName, {}, document.Empty(), {}};
            for (const char* name : kMainImageNames)
                done.MainImages.push_back(names.ImageFile(name));
            // Locked only after the conversion, so workers convert in parallel and wait for each
            // other just to report. Telling the caller comes before the skin is counted: if the
            // callback throws, the skin is recorded as a failure and not also as converted.
            std::lock_guard lock(mutex_);
            // What the caller does with a converted skin (writing its report)
            // may still fail it.
            Tell(done, true);
            if (options_.Gallery) gallery_.Cards.push_back(GalleryCard(done));
            result_.Converted.push_back(output);
            if (done.Empty) result_.Empty.push_back(shown);
            const TReportCounts counts = document.Report.Counts();
            for (std::size_t k = 0; k < kReportKinds; ++k)
                result_.Notes[k] += counts[k];
        } catch (const std::exception& e) {
            Failed(shown, e);
        }
    }

    // Every skin of an archive extracted once; each fails on its own.
    void RunArchive(const TBatchJob& job)
    {
        // Reuses the extraction ListBatchSkins left in the job, if there is one.
        std::shared_ptr<const TSkinArchive> archive = job.Extracted;
        try {
            if (!archive) archive = OpenSkinArchive(job.Skin);
        } catch (const std::exception& e) {
            // An archive that cannot be opened counts as a single failure under its own path.
            Failed(job.Skin, e);
            return;
        }
        const TSkinSource source(archive);
        for (std::size_t k = 0; k < archive->Skins().size(); ++k) {
            if (!ConvertsArchiveSkin(job, archive->Skins()[k].Name)) continue;
            if (Cancelled()) return;
            fs::path output = archive->SaveName(k);
            // Appends instead of replacing an extension, so a dot in the name survives. With Root
            // /in, a save name of /in/x/v1.2 ends up as x/v1.2.ssf below the output folder.
            output += ".ssf";
            output = outDir_ / output.lexically_relative(job.Root);
            RunSkin(job, job.Skin / Utf8ToPath(archive->Skins()[k].Name), output, source, k);
        }
    }

    // A next face this batch converts is referred to where the batch writes
    // it; any other (outside the folders given, or not chosen) where a save
    // of its own would put it: beside it, or for an archive's skin beside
    // the archive.
    fs::path NextFaceOutput(const TBatchJob& job, const TSkinDocument& document, const fs::path& source) const
    {
        // The keys of targets_ are normalised, so the path must be too, or "a/../b" would miss
        // "b". The map no longer changes once the workers run, so it is read without a lock.
        const fs::path face = source.lexically_normal();
        if (const auto target = targets_.find(face); target != targets_.end()) return target->second;
        fs::path proposed = document.ProposedSaveName(face);
        proposed += ".ssf";
        if (document.Archive)
            for (const TFoundSkin& skin : document.Archive->Skins())
                if (skin.File.lexically_normal() == face && ConvertsArchiveSkin(job, skin.Name))
                    return outDir_ / proposed.lexically_relative(job.Root);
        return proposed;
    }

    // References, not copies: the caller's jobs, folder and options must outlive the run.
    const std::vector<TBatchJob>& jobs_;
    const fs::path& outDir_;
    const TBatchOptions& options_;
    std::shared_ptr<TImageCache> images_;
    struct TPictureGroup {
        std::size_t Pending = 0; // its jobs not ended
        std::shared_ptr<TImageCache> Images;
    };
    // Guards pictures_ alone; mutex_ guards the results, the gallery, the job count and the
    // callbacks. No code path holds both at once, so they cannot deadlock.
    std::mutex picturesMutex_;
    std::map<fs::path, TPictureGroup> pictures_;
    std::map<fs::path, fs::path> targets_; // each skin file's target file
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::size_t jobsDone_ = 0;
    TBatchResult result_;
    TGallery gallery_;
};

} // namespace

std::vector<TBatchJob> FindBatchJobs(const std::vector<fs::path>& roots, const fs::path& outDir)
{
    std::vector<TBatchJob> jobs;
    for (const fs::path& given : roots) {
        // Absolute and normalised, so that later paths relative to Root come out right for input
        // such as "./skins/../skins".
        const fs::path root = fs::absolute(given).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(root, ec) && HasIniExtension(root)) {
            jobs.push_back(SkinFileJob(root, root.parent_path(), outDir / WithSsf(root.filename())));
            continue;
        }
        if (fs::is_regular_file(root, ec) && IsSkinArchive(root)) {
            jobs.push_back(ArchiveJob(root, root.parent_path()));
            continue;
        }
        // ENOENT stands in when the system reports no error, as for an existing file that is
        // neither a skin nor an archive.
        if (!fs::is_directory(root, ec)) throw EFOpenError(root, ec ? ec.value() : ENOENT);
        // The files of a folder that are skins are those the window and
        // "o2t list" find there, and the archives beside them.
        std::vector<TBatchJob> found;
        for (const TFolderFile& file : FindFolderFiles(root)) {
            if (IsSkinEntry(file.Parts))
                found.push_back(SkinFileJob(file.File, root, outDir / WithSsf(file.File.lexically_relative(root))));
            else if (IsSkinArchiveEntry(file.Parts))
                found.push_back(ArchiveJob(file.File, root));
        }
        // Sorted within each root only; the roots keep the order they were given in.
        std::sort(found.begin(), found.end(), [](const TBatchJob& a, const TBatchJob& b) { return a.Skin < b.Skin; });
        jobs.insert(jobs.end(), found.begin(), found.end());
    }
    return jobs;
}

// Opens each archive and keeps the extraction in its job, which is why jobs is not const. An
// entry's Job is an index into this vector, so the list is valid only with the same jobs in the
// same order. An empty name stands for the whole job.
std::vector<TBatchSkin> ListBatchSkins(std::vector<TBatchJob>& jobs)
{
    std::vector<TBatchSkin> skins;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TBatchJob& job = jobs[i];
        if (!job.Archive) {
            skins.push_back({i, job.Skin, {}});
            continue;
        }
        try {
            if (!job.Extracted) job.Extracted = OpenSkinArchive(job.Skin);
        } catch (const std::exception&) {
            // Converting it tells why.
            skins.push_back({i, job.Skin, {}});
            continue;
        }
        for (const TFoundSkin& skin : job.Extracted->Skins())
            skins.push_back({i, job.Skin / Utf8ToPath(skin.Name), skin.Name});
    }
    return skins;
}

// Keeps the jobs with at least one chosen skin, in their old order. Choosing "a" and "b" of job 1
// out of three yields one job with Only holding both names; jobs 0 and 2 are dropped.
std::vector<TBatchJob> ChosenBatchJobs(const std::vector<TBatchJob>& jobs, const std::vector<TBatchSkin>& chosen)
{
    std::vector<TBatchJob> narrowed;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TBatchJob job = jobs[i];
        job.Only.clear();
        bool any = false;
        for (const TBatchSkin& skin : chosen) {
            if (skin.Job != i) continue;
            any = true;
            // An entry without a name adds nothing, so on its own it leaves Only empty and the job
            // whole.
            if (!skin.Name.empty()) job.Only.push_back(skin.Name);
        }
        if (any) narrowed.push_back(std::move(job));
    }
    return narrowed;
}

TBatchResult RunBatch(const std::vector<TBatchJob>& jobs, const fs::path& outDir, const TBatchOptions& options)
{
    TBatchRun run(jobs, outDir, options);
#ifdef O2T_NO_THREADS
    // Without threads the calling thread runs every job.
    const unsigned workers = 1;
#else
    // Never more workers than jobs, and at least one: 8 workers for 3 jobs gives 3, and no jobs
    // gives 1.
    const unsigned workers = std::max(1u, std::min<unsigned>(options.Workers, static_cast<unsigned>(jobs.size())));
#endif
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is itself a worker.
    for (unsigned t = 1; t < workers; ++t)
        threads.emplace_back([&run] { run.Work(); });
    run.Work();
    for (std::thread& t : threads)
        t.join();
    return run.Result();
}

} // namespace o2t
