#pragma once

#include <memory>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "targets/slideshow/CallLog.h"
#include "targets/slideshow/ShowPreviews.h"
#include "targets/slideshow/SlideShowInstance.h"
#include "targets/slideshow/SlideShowScreen.h"
#include "ui/Desktop.h"

namespace slideshow {

// The slide show program as the registry knows it. Creating its object
// starts the program, or attaches to it while it runs; Application.Quit
// ends it. It also opens a side door for tests: the calls it was asked,
// a failure to inject, a refusal to start, and its show windows.
class SlideShowProgram {
public:
    static constexpr const char* kProgId = "Powerpoint.Application";
    static constexpr const char* kClassId = "{5E1D5A0B-7C2E-4B8F-9D31-2A6C0F4E8B19}";

    // The desktop must outlive the program: its show windows live there.
    explicit SlideShowProgram(ui::Desktop& desktop);
    ~SlideShowProgram();  // quits, closing the show windows
    SlideShowProgram(const SlideShowProgram&) = delete;
    SlideShowProgram& operator=(const SlideShowProgram&) = delete;

    // Registers this program, which must outlive the registry's use of it.
    void Register(automation::ObjectRegistry& registry);
    // Registers a program of its own, owned by the registry's entry (and by
    // whoever keeps what this returns).
    static std::shared_ptr<SlideShowProgram> Install(automation::ObjectRegistry& registry,
                                                     ui::Desktop& desktop);

    // The application object, or null while the program refuses to start.
    automation::DispatchRef CreateApplication();

    // The previews of the show in window 1, for a remote that shows them.
    ShowPreviews& Previews() { return *m_previews; }

    // The side doors.
    CallLog& Calls() { return *m_log; }
    void RefuseToStart(bool refuse) { m_refuse = refuse; }
    // How long reading a presentation may take before the program shows
    // that it is opening it and paints between slides.
    void SetOpeningNoticeDelay(std::int64_t ms);
    // The converter, cache and time limit for exporting decks to PDF.
    void SetExportSettings(PdfExporter::Settings settings);
    const PdfExporter* Exporter() const;
    bool IsRunning() const { return m_running && !m_running->HasQuit(); }
    int Starts() const { return m_starts; }
    // The parsed presentations held now (by the page's objects or shows).
    std::size_t LivePresentations() const;
    // The shows in SlideShowWindows order: their windows, whose OnKey and
    // OnClick act as the presenter does, and their state.
    std::vector<std::shared_ptr<SlideShow>> Shows() const;

private:
    ui::Desktop& m_desktop;
    std::shared_ptr<CallLog> m_log;
    std::shared_ptr<SlideShowInstance> m_running;
    bool m_refuse = false;
    int m_starts = 0;
    std::int64_t m_noticeDelayMs = OpeningNotice::kDefaultDelayMs;
    PdfExporter::Settings m_exportSettings;
    std::shared_ptr<ShowPreviews> m_previews;
};

}  // namespace slideshow
