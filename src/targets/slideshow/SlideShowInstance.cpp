/*
 * Holds what one start of the program has open: recent file readings, presentations and shows.
 * Open takes a kept reading or parses the file, hands out a fresh presentation object and pairs it
 * with a PDF, ready at once or exported in the background. Run later finds that PDF by the
 * presentation's identity. Presentations are held weakly here, so their users and shows decide how
 * long they live. Closed shows are swept out when Windows is called.
 */
#include "targets/slideshow/SlideShowInstance.h"

#include <algorithm>
#include <filesystem>

#include "targets/slideshow/PresentationReader.h"

namespace slideshow {

SlideShowInstance::~SlideShowInstance() {
    Quit();
}

void SlideShowInstance::Quit() {
    // Set before the shows exit, because each Exit calls the listener, which then already sees
    // HasQuit. The destructor calls Quit again after an explicit one and finds the lists empty.
    m_quit = true;
    for (const std::shared_ptr<SlideShow>& show : m_shows) {
        show->Exit();
    }
    m_shows.clear();
    m_presentations.clear();
    m_readings.clear();
    m_exporter.reset();
}

std::shared_ptr<const PresentationContent> SlideShowInstance::Open(const std::string& path) {
    m_log->NoteOpened(path);
    std::shared_ptr<const PresentationContent> presentation = Read(path);
    // Sweeps out expired entries before adding one, so the list does not grow with each Open.
    LivePresentations();
    auto pdf = std::make_shared<SlidePdf>();
    m_presentations.push_back({presentation, pdf});
    if (presentation->isPdf) {
        pdf->SetReady(presentation->path);
    } else {
        // In the background: the show draws text until the PDF is there.
        if (!m_exporter) {
            m_exporter = std::make_unique<PdfExporter>(m_desktop.Loop(), m_exportSettings);
        }
        m_exporter->Export(path, static_cast<int>(presentation->slides->size()), pdf);
    }
    return presentation;
}

std::shared_ptr<SlidePdf> SlideShowInstance::PdfOf(
    const std::shared_ptr<const PresentationContent>& presentation) {
    for (const Held& held : m_presentations) {
        // Compares pointers, not content: two opens of one file are separate presentations with
        // separate PDFs.
        if (held.presentation.lock() == presentation) {
            return held.pdf;
        }
    }
    return nullptr;
}

std::shared_ptr<const PresentationContent> SlideShowInstance::Read(const std::string& path) {
    // Stamped before the reading: a change while it reads shows next time.
    const std::optional<targetfiles::FileStamp> stamp = targetfiles::FileStamp::Of(path);
    const auto kept = std::find_if(m_readings.begin(), m_readings.end(),
                                   [&](const Reading& reading) { return reading.path == path; });
    if (kept != m_readings.end()) {
        // Without a stamp the file cannot be shown to be unchanged, so the kept reading is dropped
        // and the file read again.
        if (stamp && kept->stamp == *stamp) {
            // Each Open is a presentation of its own, as when it was read;
            // its slides are the ones read then, shared.
            auto again = std::make_shared<const PresentationContent>(*kept->content);
            // Moves the reading to the front: a, b, c, d with c kept becomes c, a, b, d. The copy
            // is made first, since kept points at another reading afterwards.
            std::rotate(m_readings.begin(), kept, kept + 1);
            return again;
        }
        m_readings.erase(kept);
    }
    OpeningNotice notice(m_desktop, std::filesystem::path(path).filename().string(),
                         m_noticeDelayMs);
    std::shared_ptr<const PresentationContent> content = PresentationReader::Read(
        path, [&](std::size_t done, std::size_t total) { notice.Progress(done, total); });
    m_log->NoteParsed();
    if (stamp) {
        m_readings.push_front({path, *stamp, content});
        // The least recently used reading is last, so a fifth file pushes that one out.
        if (m_readings.size() > kKeptReadings) {
            m_readings.pop_back();
        }
    }
    // The caller gets a copy because the cache holds content strongly; handing out that same
    // object would keep its weak entry in m_presentations from expiring.
    return std::make_shared<const PresentationContent>(*content);
}

std::size_t SlideShowInstance::LivePresentations() {
    Windows();  // ended shows let their presentations go
    std::erase_if(m_presentations, [](const Held& held) { return held.presentation.expired(); });
    return m_presentations.size();
}

std::shared_ptr<SlideShow> SlideShowInstance::Run(
    const std::shared_ptr<const PresentationContent>& presentation) {
    // Closed shows are gone after this call, so running a presentation again after its show ended
    // makes a new show with a new window.
    const std::vector<std::shared_ptr<SlideShow>>& open = Windows();
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const auto& show) { return show->Presentation() == presentation; });
    std::shared_ptr<SlideShow> show = it != open.end() ? *it : nullptr;
    if (!show) {
        show = std::make_shared<SlideShow>(presentation, PdfOf(presentation));
        // Listener and list entry are set before the show runs, so its first drawing is reported
        // and the listener can find the show in Windows.
        show->OnShown(m_shown);
        m_shows.push_back(show);
    }
    show->Run(m_desktop);
    return show;
}

const std::vector<std::shared_ptr<SlideShow>>& SlideShowInstance::Windows() {
    std::erase_if(m_shows, [](const auto& show) { return !show->IsOpen(); });
    return m_shows;
}

}  // namespace slideshow
