/*
 * Creates a slide show instance when an application object is requested and attaches later
 * requests to it until it quits. The next request then starts a new instance with the settings
 * remembered here, while the call log and previews carry over between starts. Show changes reach
 * the previews through a listener, and the previews ask back for the first open show.
 */
#include "targets/slideshow/SlideShowProgram.h"

#include "targets/slideshow/ApplicationObject.h"

namespace slideshow {

SlideShowProgram::SlideShowProgram(ui::Desktop& desktop)
    : m_desktop(desktop),
      m_log(std::make_shared<CallLog>()),
      m_previews(std::make_shared<ShowPreviews>(
          desktop.Loop(), [this]() -> std::shared_ptr<const SlideShow> {
              // The page drives the show in window 1.
              const std::vector<std::shared_ptr<SlideShow>> shows = Shows();
              return shows.empty() ? nullptr : shows.front();
          })) {}

SlideShowProgram::~SlideShowProgram() {
    // Whoever watched may be gone by now: the shows' end is not told.
    m_previews->StopWatching();
    // Other objects may still share the instance, so releasing the pointer alone might not close
    // its windows.
    if (m_running) {
        m_running->Quit();
    }
}

void SlideShowProgram::Register(automation::ObjectRegistry& registry) {
    registry.Register(kProgId, kClassId, [this] { return CreateApplication(); });
}

std::shared_ptr<SlideShowProgram> SlideShowProgram::Install(automation::ObjectRegistry& registry,
                                                            ui::Desktop& desktop) {
    auto program = std::make_shared<SlideShowProgram>(desktop);
    // The lambda holds the program strongly, so the entry keeps it alive, unlike Register, which
    // captures only this.
    registry.Register(kProgId, kClassId, [program] { return program->CreateApplication(); });
    return program;
}

automation::DispatchRef SlideShowProgram::CreateApplication() {
    if (m_refuse) {
        return nullptr;
    }
    // Only a new instance counts as a start: two requests, a quit and a third request give two
    // starts.
    if (!IsRunning()) {
        m_running = std::make_shared<SlideShowInstance>(m_desktop, m_log);
        m_running->SetNoticeDelay(m_noticeDelayMs);
        m_running->SetExportSettings(m_exportSettings);
        // Application objects can keep the instance alive beyond this program, so the listener
        // holds the previews weakly.
        m_running->OnShown([previews = std::weak_ptr<ShowPreviews>(m_previews)] {
            if (const std::shared_ptr<ShowPreviews> shown = previews.lock()) {
                shown->Update();
            }
        });
        ++m_starts;
    }
    return std::make_shared<ApplicationObject>(m_running);
}

// Remembered for later starts and passed on to the instance already there, so it applies to its
// next read.
void SlideShowProgram::SetOpeningNoticeDelay(std::int64_t ms) {
    m_noticeDelayMs = ms;
    if (m_running) {
        m_running->SetNoticeDelay(ms);
    }
}

void SlideShowProgram::SetExportSettings(PdfExporter::Settings settings) {
    m_exportSettings = std::move(settings);
    if (m_running) {
        m_running->SetExportSettings(m_exportSettings);
    }
}

const PdfExporter* SlideShowProgram::Exporter() const {
    return IsRunning() ? m_running->Exporter() : nullptr;
}

std::size_t SlideShowProgram::LivePresentations() const {
    return IsRunning() ? m_running->LivePresentations() : 0;
}

std::vector<std::shared_ptr<SlideShow>> SlideShowProgram::Shows() const {
    if (!IsRunning()) {
        return {};
    }
    // Returned by value, so the caller's shows stay alive when a later sweep changes the
    // instance's list.
    return m_running->Windows();
}

}  // namespace slideshow
