/*
 * Runs LibreOffice exports one after another and gives each waiting SlidePdf its PDF or a reason
 * for having none. Export answers from the cache if it can; otherwise the job joins m_queue, and
 * StartNext spawns a child for the front one. The loop calls OnChildExit when the child ends; it
 * checks and stores the PDF, has Finish tell the waiters, and starts the next job. While a child
 * runs, the front of m_queue is its job and m_work its folder. Export and the callbacks share this
 * state without a lock, so they must run on one thread.
 */
#include "targets/slideshow/PdfExporter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/ReadFailure.h"

extern char** environ;

namespace slideshow {

namespace fs = std::filesystem;

namespace {

// Impress's PDF export, told to keep hidden slides so that the pages
// follow the slides one to one.
constexpr const char* kFilter =
    "pdf:impress_pdf_Export:{\"ExportHiddenSlides\":{\"type\":\"boolean\",\"value\":\"true\"}}";
constexpr std::size_t kLogTail = 300;

// Folders can carry the execute permission too, so access alone would let them through.
bool Executable(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

fs::path TempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") / (prefix + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so pattern is the new folder's path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// The end of what the converter printed, for a failure's reason.
std::string LogTail(const fs::path& log) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Trailing blank lines go first, or the last line would be empty: "start\nError: x\n\n" gives
    // "Error: x". A log that cannot be opened gives an empty text.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    const auto line = text.rfind('\n');
    text = line == std::string::npos ? text : text.substr(line + 1);
    return text.size() > kLogTail ? text.substr(text.size() - kLogTail) : text;
}

}  // namespace

// m_cache reads the member m_settings, as the parameter is moved from by then. This relies on
// m_settings being declared before m_cache.
PdfExporter::PdfExporter(ui::EventLoop& loop, Settings settings)
    : m_loop(loop),
      m_settings(std::move(settings)),
      m_cache(m_settings.cacheFolder, m_settings.cacheBytes) {}

PdfExporter::~PdfExporter() {
    m_queue.clear();
    // The negative pid addresses the whole process group that Spawn set up; waitpid then reaps the
    // child so that no zombie stays behind.
    if (m_child > 0) {
        ::kill(-m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = 0;
    }
    // The watches' callbacks capture `this`, so they must be gone before the object is.
    StopWatching();
    std::error_code error;
    if (!m_work.empty()) {
        fs::remove_all(m_work, error);
    }
    if (!m_profile.empty()) {
        fs::remove_all(m_profile, error);
    }
}

std::string PdfExporter::Resolve(std::string& identity, std::string& missing) const {
    const std::string& name = m_settings.converter;
    fs::path found;
    // A name with a slash is taken as a path and the PATH is not searched, as a shell does.
    if (name.find('/') != std::string::npos) {
        if (!Executable(name)) {
            missing = "the converter \"" + name + "\" does not exist or cannot run";
            return {};
        }
        found = name;
    } else {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
        for (std::string folder; std::getline(folders, folder, ':') && found.empty();) {
            if (!folder.empty() && Executable(fs::path(folder) / name)) {
                found = fs::path(folder) / name;
            }
        }
        if (found.empty()) {
            missing = "LibreOffice is not installed (no \"" + name + "\" on the PATH)";
            return {};
        }
    }
    // A new version of the converter is a new install: its files change.
    std::error_code error;
    // Links are followed, so an upgrade that only changes the file behind a link still changes the
    // identity.
    const fs::path real = fs::canonical(found, error);
    struct stat info {};
    ::stat(real.c_str(), &info);
    identity = real.string() + " " + std::to_string(info.st_size) + " " +
               std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    return found.string();
}

// An empty result means the PDF is fit; otherwise it is the reason shown to the user. The counts
// must match exactly, because 11 pages for 12 slides would leave no telling which page belongs to
// which slide.
std::string PdfExporter::Accept(int slideCount, const std::string& pdfPath) const {
    try {
        const PdfDocument document(pdfPath);
        if (document.PageCount() != slideCount) {
            return "the exported PDF has " + std::to_string(document.PageCount()) + " pages for " +
                   std::to_string(slideCount) + " slides";
        }
        return {};
    } catch (const ReadFailure& failure) {
        return std::string("the exported PDF cannot be read: ") + failure.what();
    }
}

std::string PdfExporter::KeyOf(const std::string& deckPath, const std::string& identity,
                               Known*& known) {
    // Stamped before the reading: a change while it reads shows next time.
    const std::optional<targetfiles::FileStamp> stamp = targetfiles::FileStamp::Of(deckPath);
    const auto kept = std::find_if(m_known.begin(), m_known.end(),
                                   [&](const Known& entry) { return entry.deckPath == deckPath; });
    if (kept != m_known.end()) {
        if (stamp && kept->stamp == *stamp && kept->identity == identity) {
            // A hit moves to the front and the others keep their order: with A, B, C kept, a hit
            // on C gives C, A, B. The back is thus the entry used least lately, the one dropped
            // when the list is full.
            std::rotate(m_known.begin(), kept, kept + 1);
            known = &m_known.front();
            return known->key;
        }
        // The deck or the converter has changed, so the accepted PDF noted here goes along with
        // the key.
        m_known.erase(kept);
    }
    ++m_keyReadings;
    std::string key = PdfCache::KeyOf(deckPath, identity);
    known = nullptr;
    // Without a stamp a later change could not be noticed, so the key is returned but not kept.
    if (stamp && !key.empty()) {
        m_known.push_front({*stamp, deckPath, identity, key, {}, -1});
        if (m_known.size() > kKnownDecks) {
            m_known.pop_back();
        }
        known = &m_known.front();
    }
    return key;
}

// Searched anew when an export ends, since the entry may have been dropped or replaced while the
// child ran.
PdfExporter::Known* PdfExporter::KnownKey(const std::string& key) {
    const auto found = std::find_if(m_known.begin(), m_known.end(),
                                    [&](const Known& entry) { return entry.key == key; });
    return found != m_known.end() ? &*found : nullptr;
}

void PdfExporter::Export(const std::string& deckPath, int slideCount,
                         std::shared_ptr<SlidePdf> pdf) {
    std::string identity;
    std::string missing;
    // Comes first because the converter's identity is part of the key: without it no cached PDF
    // can be looked up.
    if (Resolve(identity, missing).empty()) {
        pdf->SetUnavailable(missing);
        return;
    }
    Known* known = nullptr;
    const std::string key = KeyOf(deckPath, identity, known);
    if (key.empty()) {
        pdf->SetUnavailable("the file cannot be read for its export to PDF");
        return;
    }
    if (const std::optional<fs::path> cached = m_cache.Find(key)) {
        // Found fit once, it is not opened again while the deck is unchanged.
        if (known != nullptr && known->acceptedSlides == slideCount &&
            known->acceptedPdf == cached->string()) {
            pdf->SetReady(cached->string());
            return;
        }
        // A refusal here is not reported: control falls through to a fresh export.
        if (Accept(slideCount, cached->string()).empty()) {
            if (known != nullptr) {
                known->acceptedPdf = cached->string();
                known->acceptedSlides = slideCount;
            }
            pdf->SetReady(cached->string());
            return;
        }
    }
    pdf->SetPending("LibreOffice is exporting the slides to PDF");
    // The running job is still in the queue, so a request can join it too. The slide count must
    // agree as well, because the result is checked against the job's own count.
    const auto same = std::find_if(m_queue.begin(), m_queue.end(), [&](const Job& job) {
        return job.key == key && job.slideCount == slideCount;
    });
    if (same != m_queue.end()) {
        // Starts that were ended meanwhile wait no longer.
        std::erase_if(same->pdfs, [](const auto& waiting) { return waiting.expired(); });
        same->pdfs.push_back(pdf);
        return;
    }
    // The job holds only weak pointers, so a caller that lets go of its SlidePdf gives up its
    // wait. If a child is running, OnChildExit gets to this job later.
    m_queue.push_back({deckPath, slideCount, key, {pdf}});
    if (m_child <= 0) {
        StartNext();
    }
}

void PdfExporter::StartNext() {
    // Goes on until a child runs or the queue is empty. Jobs nobody waits for are dropped, and one
    // that cannot be spawned is finished with its reason, so it does not hold up those behind it.
    while (m_child <= 0 && !m_queue.empty()) {
        const std::vector<std::weak_ptr<SlidePdf>>& pdfs = m_queue.front().pdfs;
        if (std::all_of(pdfs.begin(), pdfs.end(), [](const auto& pdf) { return pdf.expired(); })) {
            m_queue.pop_front();
            continue;
        }
        std::string reason;
        if (Spawn(m_queue.front(), reason)) {
            return;
        }
        Finish({}, reason);
    }
}

bool PdfExporter::Spawn(const Job& job, std::string& reason) {
    std::string identity;
    // Resolved again because the converter may have been removed or replaced while the job waited.
    const std::string converter = Resolve(identity, reason);
    if (converter.empty()) {
        return false;
    }
    // The profile is made once and shared by later exports; the work folder is new for each job.
    if (m_profile.empty()) {
        m_profile = TempFolder("deskwand-office-");
    }
    m_work = TempFolder("deskwand-export-");
    if (m_profile.empty() || m_work.empty()) {
        reason = "no temporary folder for the export";
        return false;
    }
    // The converter reads a copy, so the deck it exports is the one hashed
    // even if the user saves over it meanwhile.
    const fs::path input = m_work / ("deck" + fs::path(job.deckPath).extension().string());
    std::error_code error;
    fs::copy_file(job.deckPath, input, error);
    if (error) {
        reason = "the file cannot be copied for its export to PDF";
        return false;
    }
    const std::vector<std::string> args = {
        converter,
        "-env:UserInstallation=file://" + m_profile.string(),
        "--headless",
        "--invisible",
        "--norestore",
        "--nologo",
        "--nolockcheck",
        "--convert-to",
        kFilter,
        "--outdir",
        (m_work / "out").string(),
        input.string(),
    };
    // The pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const std::string log = (m_work / "log.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added, so descriptor 1 is already the log when errors are
    // joined to it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: the converter starts helpers, ended together.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 gives the child a group numbered like its own pid, which is what lets kill(-m_child)
    // reach it.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int failed =
        ::posix_spawn(&pid, converter.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        reason = "LibreOffice cannot be started";
        return false;
    }
    ++m_childRuns;
    m_child = pid;
    m_timedOut = false;
    // The child's exit as a descriptor the loop can watch.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec limit{};
    // 1500 ms becomes 1 s and 500000000 ns. The interval stays zero, so the timer fires once; a
    // timeout of 0 would leave it disarmed.
    limit.it_value.tv_sec = m_settings.timeoutMs / 1000;
    limit.it_value.tv_nsec = static_cast<long>(m_settings.timeoutMs % 1000) * 1000000L;
    // Without both descriptors the child's end or its overrun would go unnoticed, so the child is
    // ended at once. StopWatching closes whichever of the two was opened.
    if (m_pidFd < 0 || m_timerFd < 0 || ::timerfd_settime(m_timerFd, 0, &limit, nullptr) != 0) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        m_child = 0;
        StopWatching();
        reason = "the export cannot be watched";
        return false;
    }
    m_exitWatch = m_loop.Watch(m_pidFd, ui::EventLoop::Io::Read, [this] { OnChildExit(); });
    m_timerWatch = m_loop.Watch(m_timerFd, ui::EventLoop::Io::Read, [this] { OnTimeout(); });
    return true;
}

// Only marks the job and kills the group. The child's death then makes m_pidFd readable, and
// OnChildExit finishes the job as it does any other.
void PdfExporter::OnTimeout() {
    if (m_child > 0) {
        m_timedOut = true;
        ::kill(-m_child, SIGKILL);
    }
    // A timer descriptor stays readable until it is read.
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_timerFd, &expirations, sizeof expirations);
}

void PdfExporter::OnChildExit() {
    int status = 0;
    if (m_child <= 0 || ::waitpid(m_child, &status, WNOHANG) != m_child) {
        return;
    }
    // Once reaped, the pid may be given to another process, so it must not be kept as a target for
    // kill.
    m_child = 0;
    StopWatching();
    // The helpers of the converter go with it.
    const Job& job = m_queue.front();
    // The copy is named "deck" plus its extension, and LibreOffice names its output after the
    // input: talk.pptx becomes deck.pptx, then deck.pdf.
    const fs::path pdf = m_work / "out" / "deck.pdf";
    std::error_code error;
    // Asked first, since a killed converter may leave a partly written PDF.
    if (m_timedOut) {
        Finish({}, "LibreOffice took longer than " + std::to_string(m_settings.timeoutMs / 1000) +
                       " s to export the slides");
    } else if (!fs::is_regular_file(pdf, error)) {
        const std::string tail = LogTail(m_work / "log.txt");
        Finish({}, "LibreOffice could not export the slides to PDF" +
                       (tail.empty() ? std::string() : " (" + tail + ")"));
    } else if (const std::string refusal = Accept(job.slideCount, pdf.string()); !refusal.empty()) {
        Finish({}, refusal);
    } else {
        const std::optional<fs::path> stored = m_cache.Store(job.key, pdf);
        // Noted as accepted, so the next Export of the unchanged deck need not open the PDF again.
        if (Known* known = stored ? KnownKey(job.key) : nullptr) {
            known->acceptedPdf = stored->string();
            known->acceptedSlides = job.slideCount;
        }
        Finish(stored ? stored->string() : std::string(),
               stored ? std::string() : "the exported PDF cannot be kept in the cache folder");
    }
    // Finish has removed the front entry, so `job` must not be used from here on.
    StartNext();
}

void PdfExporter::Finish(const std::string& pdfPath, const std::string& reason) {
    // Moved out before the entry is popped, as the waiters are still needed below.
    const Job job = std::move(m_queue.front());
    m_queue.pop_front();
    std::error_code error;
    // A successful PDF has already been moved into the cache, so the folder can go with all that
    // is left in it.
    if (!m_work.empty()) {
        fs::remove_all(m_work, error);
        m_work.clear();
    }
    for (const std::weak_ptr<SlidePdf>& waiting : job.pdfs) {
        if (const std::shared_ptr<SlidePdf> pdf = waiting.lock()) {
            if (pdfPath.empty()) {
                pdf->SetUnavailable(reason);
            } else {
                pdf->SetReady(pdfPath);
            }
        }
    }
}

// Copes with a half-finished setup and with repeated calls, as each field is reset. Unwatching
// comes before closing, because a closed descriptor's number can be reused at once.
void PdfExporter::StopWatching() {
    if (m_exitWatch != 0) {
        m_loop.Unwatch(m_exitWatch);
        m_exitWatch = 0;
    }
    if (m_timerWatch != 0) {
        m_loop.Unwatch(m_timerWatch);
        m_timerWatch = 0;
    }
    if (m_pidFd >= 0) {
        ::close(m_pidFd);
        m_pidFd = -1;
    }
    if (m_timerFd >= 0) {
        ::close(m_timerFd);
        m_timerFd = -1;
    }
}

}  // namespace slideshow
