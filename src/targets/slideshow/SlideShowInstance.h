#pragma once

#include <memory>
#include <string>
#include <vector>

#include "targets/slideshow/CallLog.h"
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
    bool HasQuit() const { return m_quit; }
    // Ends every show; the objects handed out fail from now on.
    void Quit();

    // Reads the file anew, as a further presentation; throws AutomationError.
    std::shared_ptr<const PresentationContent> Open(const std::string& path);
    // The show of that presentation, opened (or started over) in its window.
    std::shared_ptr<SlideShow> Run(const std::shared_ptr<const PresentationContent>& presentation);
    // The open show windows, oldest first; ended shows have left.
    const std::vector<std::shared_ptr<SlideShow>>& Windows();

private:
    ui::Desktop& m_desktop;
    std::shared_ptr<CallLog> m_log;
    std::vector<std::shared_ptr<const PresentationContent>> m_presentations;
    std::vector<std::shared_ptr<SlideShow>> m_shows;
    bool m_quit = false;
};

}  // namespace slideshow
