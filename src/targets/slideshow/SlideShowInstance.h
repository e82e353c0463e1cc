#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "targets/files/FileStamp.h"
#include "targets/slideshow/CallLog.h"
#include "targets/slideshow/OpeningNotice.h"
#include "targets/slideshow/PdfExporter.h"
#include "targets/slideshow/PresentationContent.h"
#include "targets/slideshow/SlideShow.h"
#include "ui/Desktop.h"

namespace slideshow {

// One start of the program, from its creation to Quit: the presentations it
// opened and its slide show windows. Every object it hands out shares it.
class SlideShowInstance {
public:
    SlideShowInstance(ui::Desktop& desktop, std::shared_ptr<CallLog> log)
        : m_desktop(desktop), m_log(std::move(log)) {}
    ~SlideShowInstance();
    SlideShowInstance(const SlideShowInstance&) = delete;
    SlideShowInstance& operator=(const SlideShowInstance&) = delete;

    CallLog& Log() { return *m_log; }
    // How long a read may take before the program says it is opening a file.
    void SetNoticeDelay(std::int64_t ms) { m_noticeDelayMs = ms; }
    // How .pptx and .odp decks become PDFs; before the first Open.
    void SetExportSettings(PdfExporter::Settings settings) {
        m_exportSettings = std::move(settings);
    }
    // The exports, once a deck needed one.
    const PdfExporter* Exporter() const { return m_exporter.get(); }
    bool HasQuit() const { return m_quit; }
    // Runs after every change of what a show window shows, and as one closes.
    void OnShown(std::function<void()> shown) { m_shown = std::move(shown); }
    // Ends every show; the objects handed out fail from now on.
    void Quit();

    // The file as a further presentation; throws AutomationError. What was
    // read of it is taken again while the file is unchanged, so that a show
    // started over does not parse the whole deck each time. The
    // presentation lives while an object handed out or a show holds it.
    std::shared_ptr<const PresentationContent> Open(const std::string& path);
    // Where the presentation's slide pictures come from.
    std::shared_ptr<SlidePdf> PdfOf(const std::shared_ptr<const PresentationContent>& presentation);
    // How many presentations opened by this start are still held.
    std::size_t LivePresentations();
    // The show of that presentation, opened (or started over) in its window.
    std::shared_ptr<SlideShow> Run(const std::shared_ptr<const PresentationContent>& presentation);
    // The open show windows, oldest first; ended shows have left.
    const std::vector<std::shared_ptr<SlideShow>>& Windows();

    // The most files whose reading is kept for the next Open.
    static constexpr std::size_t kKeptReadings = 4;

private:
    struct Reading {
        std::string path;
        targetfiles::FileStamp stamp;
        std::shared_ptr<const PresentationContent> content;
    };
    std::shared_ptr<const PresentationContent> Read(const std::string& path);

    ui::Desktop& m_desktop;
    std::shared_ptr<CallLog> m_log;
    struct Held {
        std::weak_ptr<const PresentationContent> presentation;
        std::shared_ptr<SlidePdf> pdf;
    };
    std::vector<Held> m_presentations;
    PdfExporter::Settings m_exportSettings;
    std::unique_ptr<PdfExporter> m_exporter;
    std::vector<std::shared_ptr<SlideShow>> m_shows;
    std::function<void()> m_shown;
    std::deque<Reading> m_readings;  // the latest first
    bool m_quit = false;
    std::int64_t m_noticeDelayMs = OpeningNotice::kDefaultDelayMs;
};

}  // namespace slideshow
