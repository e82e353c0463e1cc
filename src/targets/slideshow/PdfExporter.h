#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "targets/files/FileStamp.h"
#include "targets/slideshow/PdfCache.h"
#include "targets/slideshow/SlidePdf.h"
#include "ui/EventLoop.h"

namespace slideshow {

// Turns .pptx and .odp decks into PDFs with LibreOffice, one at a time, in
// a child process that the event loop watches (its exit and a time limit),
// with a user profile of its own so that a LibreOffice the user runs is not
// disturbed. Hidden slides are exported too, so the pages follow the
// slides. Results are kept in the cache. A deck's key (its bytes hashed)
// is worked out once for each state of its file.
class PdfExporter {
public:
    struct Settings {
        // A name looked for on the PATH, or a path.
        std::string converter = "soffice";
        std::filesystem::path cacheFolder = PdfCache::DefaultFolder();
        std::uintmax_t cacheBytes = PdfCache::kDefaultMaxBytes;
        int timeoutMs = 10 * 60 * 1000;
    };

    PdfExporter(ui::EventLoop& loop, Settings settings);
    ~PdfExporter();  // ends a running export and removes its files
    PdfExporter(const PdfExporter&) = delete;
    PdfExporter& operator=(const PdfExporter&) = delete;

    // Gives the deck's PDF to `pdf`: at once from the cache, otherwise once
    // exported (the export of the same bytes already under way, if any); or
    // why not. The PDF must have a page for each slide.
    void Export(const std::string& deckPath, int slideCount, std::shared_ptr<SlidePdf> pdf);

    // The side doors: how many exports ran a child process, and how often a
    // deck was read through for its key.
    int ChildRuns() const { return m_childRuns; }
    int KeyReadings() const { return m_keyReadings; }

    // The most decks whose key is kept.
    static constexpr std::size_t kKnownDecks = 8;
    bool Busy() const { return m_child > 0 || !m_queue.empty(); }

private:
    struct Job {
        std::string deckPath;
        int slideCount;
        std::string key;
        // Every start that waits for this export.
        std::vector<std::weak_ptr<SlidePdf>> pdfs;
    };
    // A deck's key while its file is as it was stamped, and the cached PDF
    // already found fit for it.
    struct Known {
        targetfiles::FileStamp stamp;
        std::string deckPath;
        std::string identity;
        std::string key;
        std::string acceptedPdf;
        int acceptedSlides = -1;
    };

    // The converter's path and what tells its versions apart; empty path
    // with the reason in `missing` when there is none.
    std::string Resolve(std::string& identity, std::string& missing) const;
    void StartNext();
    bool Spawn(const Job& job, std::string& reason);
    void OnChildExit();
    void OnTimeout();
    void Finish(const std::string& pdfPath, const std::string& reason);
    void StopWatching();
    std::string Accept(int slideCount, const std::string& pdfPath) const;
    // The key, and in `known` where it is kept (none for a file that cannot
    // be stamped).
    std::string KeyOf(const std::string& deckPath, const std::string& identity, Known*& known);
    Known* KnownKey(const std::string& key);

    ui::EventLoop& m_loop;
    Settings m_settings;
    PdfCache m_cache;
    std::deque<Job> m_queue;
    std::deque<Known> m_known;        // the latest first
    std::filesystem::path m_profile;  // made on the first export
    std::filesystem::path m_work;     // the running export's folder
    pid_t m_child = 0;
    int m_pidFd = -1;
    int m_timerFd = -1;
    ui::EventLoop::WatchId m_exitWatch = 0;
    ui::EventLoop::WatchId m_timerWatch = 0;
    bool m_timedOut = false;
    int m_childRuns = 0;
    int m_keyReadings = 0;
};

}  // namespace slideshow
