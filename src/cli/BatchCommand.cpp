// o2t batch: every skin below some folders converted into the same relative
// places below one output folder, several at a time.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "cli/DisplayOptions.h"
#include "cli/ReportOutput.h"
#include "cli/Subcommands.h"
#include "skin/Errors.h"
#include "skin/SessionPaths.h"
#include "skin/SkinArchive.h"

namespace fs = std::filesystem;

namespace {

struct TJob {
    fs::path Skin;
    fs::path Root;   // the folder given on the command line
    fs::path Output; // the target skin file; for an archive, each skin's follows from its save name
    bool Archive = false;
};

struct TFailure {
    fs::path Skin;
    std::string Message;
};

bool HasIniExtension(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ini";
}

fs::path WithSsf(const fs::path& p)
{
    fs::path out = p;
    out.replace_extension(".ssf");
    return out;
}

std::vector<TJob> FindSkins(const std::vector<fs::path>& roots, const fs::path& outDir)
{
    std::vector<TJob> jobs;
    for (const fs::path& given : roots) {
        const fs::path root = fs::absolute(given).lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(root, ec) && HasIniExtension(root)) {
            jobs.push_back({root, root.parent_path(), outDir / WithSsf(root.filename())});
            continue;
        }
        if (fs::is_regular_file(root, ec) && IsSkinArchive(root)) {
            jobs.push_back({root, root.parent_path(), {}, true});
            continue;
        }
        if (!fs::is_directory(root, ec)) throw EFOpenError(root, ec ? ec.value() : ENOENT);
        std::vector<TJob> found;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && HasIniExtension(it->path()))
                found.push_back({it->path(), root, outDir / WithSsf(it->path().lexically_relative(root))});
            else if (it->is_regular_file(ec) && IsSkinArchive(it->path()))
                found.push_back({it->path(), root, {}, true});
        }
        std::sort(found.begin(), found.end(), [](const TJob& a, const TJob& b) { return a.Skin < b.Skin; });
        jobs.insert(jobs.end(), found.begin(), found.end());
    }
    return jobs;
}

// A private folder for one job's "tmp", removed with it.
class TJobWorkDir {
public:
    TJobWorkDir()
    {
        std::string pattern = (fs::temp_directory_path() / "o2t-batch-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw EFCreateError(pattern, errno);
        path_ = pattern;
    }
    ~TJobWorkDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TJobWorkDir(const TJobWorkDir&) = delete;
    TJobWorkDir& operator=(const TJobWorkDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

class TProgress {
public:
    TProgress(std::ostream& err, std::size_t total) : err_(err), total_(total), tty_(::isatty(STDERR_FILENO)) {}

    // Quiet for batches done within a second; then a line at most every half
    // second on a terminal (every five seconds otherwise), and the last one.
    void Done(std::size_t finished)
    {
        using namespace std::chrono;
        std::lock_guard lock(mutex_);
        const auto now = steady_clock::now();
        if (now - start_ < seconds(1)) return;
        if (finished < total_ && now - last_ < (tty_ ? milliseconds(500) : seconds(5))) return;
        last_ = now;
        err_ << (tty_ ? "\r" : "") << "o2t: converted " << finished << " of " << total_ << " skins"
             << (tty_ && finished < total_ ? "" : "\n") << std::flush;
    }

private:
    std::ostream& err_;
    std::size_t total_;
    bool tty_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

void AddBatchCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    struct TOptions {
        std::vector<fs::path> Roots;
        fs::path OutDir;
        unsigned Jobs = 0;
        bool Bmp = false;
        bool Report = false;
        TDisplayOptions Display;
    };
    auto options = std::make_shared<TOptions>();
    auto* command = app.add_subcommand(
        "batch", "Convert every .ini skin below the given folders, and every skin of the .zip and .lzh archives "
                 "there, into the same relative place below OUTDIR");
    command->add_option("DIR", options->Roots, "Folders (or skin files, or archives) to convert")->required();
    command->add_option("-o,--output", options->OutDir, "The output folder")->required();
    command->add_option("-j,--jobs", options->Jobs,
                        "Skins converted at a time, and threads at work (default: the number of cores)")
        ->check(CLI::Range(1u, 256u));
    command->add_flag("--bmp", options->Bmp, "Write BMP images instead of PNG");
    command->add_flag("--report", options->Report,
                      "Write each skin's conversion report beside its output as OUT.report.txt");
    options->Display.AddTo(*command);
    command->callback([&context, &action, options] {
        action = [&context, options] {
            const fs::path outDir = fs::absolute(options->OutDir).lexically_normal();
            const std::vector<TJob> jobs = FindSkins(options->Roots, outDir);
            const TSessionPaths paths = CliSessionPaths(context);
            const unsigned workers =
                std::max(1u, std::min<unsigned>(options->Jobs ? options->Jobs : std::thread::hardware_concurrency(),
                                                static_cast<unsigned>(jobs.size())));
            // -j counts threads as well as skins: while every worker converts
            // a skin, or where one thread is all that was granted, a save
            // encodes its main images one after the other.
            const unsigned granted = options->Jobs ? options->Jobs : std::thread::hardware_concurrency();
            const TMainImageEncoding encoding =
                workers > 1 || granted <= 1 ? TMainImageEncoding::OneByOne : TMainImageEncoding::SideBySide;

            std::atomic<std::size_t> next{0}, finished{0};
            std::mutex resultsMutex;
            std::vector<TFailure> failures;
            std::vector<fs::path> converted;
            TReportCounts notes{};
            TProgress progress(context.Err, jobs.size());

            // One skin in a session of its own, opened by open, written to output.
            auto runSkin = [&](const TJob& job, const fs::path& output,
                               const std::function<void(TSkinSession&)>& open) {
                TJobWorkDir work;
                TSkinSession session(TSessionPaths{paths.DataDir, work.Path()});
                try {
                    session.LoadNotShowCaptions();
                } catch (const EO2TError&) {
                    // Reported once below; every job goes on with an empty list.
                }
                session.CheckBox6 = !options->Bmp;
                session.MainImageEncoding = encoding;
                // Next faces converted by this batch lie in the output tree;
                // those of an archive lie where its skins' save names put them.
                session.NextFaceOutput = [&job, &outDir, &session](const fs::path& source) {
                    fs::path proposed = WithSsf(source);
                    if (session.Archive) (proposed = session.ProposedSaveName(source)) += ".ssf";
                    const fs::path relative = proposed.lexically_normal().lexically_relative(job.Root);
                    if (relative.empty() || *relative.begin() == "..") return proposed;
                    return outDir / relative;
                };
                options->Display.OpenWith(session, open);
                fs::create_directories(output.parent_path());
                session.WriteTargetSkin(output);
                if (options->Report) WriteReportFile(ReportFileFor(output), session.Report);
                const TReportCounts counts = session.Report.Counts();
                std::lock_guard lock(resultsMutex);
                converted.push_back(output);
                for (std::size_t k = 0; k < kReportKinds; ++k) notes[k] += counts[k];
            };
            auto tryRun = [&](const fs::path& shownSkin, const std::function<void()>& run) {
                try {
                    run();
                } catch (const std::exception& e) {
                    std::lock_guard lock(resultsMutex);
                    failures.push_back({shownSkin, ErrorReportText(e.what())});
                }
            };
            // Every skin of an archive extracted once; each fails on its own.
            auto runArchive = [&](const TJob& job) {
                std::shared_ptr<const TSkinArchive> archive;
                tryRun(job.Skin, [&] { archive = std::make_shared<const TSkinArchive>(job.Skin); });
                if (!archive) return;
                for (std::size_t k = 0; k < archive->Skins().size(); ++k) {
                    fs::path output = archive->SaveName(k);
                    output += ".ssf";
                    output = outDir / output.lexically_relative(job.Root);
                    tryRun(job.Skin / archive->Skins()[k].Name, [&] {
                        runSkin(job, output, [&](TSkinSession& s) { s.OpenArchiveSkin(archive, k); });
                    });
                }
            };
            auto worker = [&] {
                for (std::size_t i; (i = next++) < jobs.size();) {
                    const TJob& job = jobs[i];
                    if (job.Archive)
                        runArchive(job);
                    else
                        tryRun(job.Skin, [&] {
                            runSkin(job, job.Output, [&](TSkinSession& s) { s.OpenSkin(job.Skin); });
                        });
                    progress.Done(++finished);
                }
            };

            // The side file's error, if any, once for the whole batch.
            try {
                TSkinSession probe(paths);
                probe.LoadNotShowCaptions();
            } catch (const EO2TError& e) {
                context.Err << "o2t: " << ErrorReportText(e.what()) << '\n';
            }

            std::vector<std::thread> threads;
            for (unsigned t = 1; t < workers; ++t) threads.emplace_back(worker);
            worker();
            for (std::thread& t : threads) t.join();

            std::sort(failures.begin(), failures.end(), [](const auto& a, const auto& b) { return a.Skin < b.Skin; });
            context.Out << "converted: " << converted.size() << ", failed: " << failures.size() << '\n';
            context.Out << ReportSummary(notes) << '\n';
            for (const TFailure& f : failures) context.Out << "failed: " << f.Skin.string() << ": " << f.Message << '\n';
            return failures.empty() ? 0 : 1;
        };
    });
}
