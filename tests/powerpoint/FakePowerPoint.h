#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/Dispatch.h"
#include "support/PresentationFixture.h"

// A small stand-in for the slide show application: it answers the members
// the page calls, by DISPID, over presentations registered as "files", and
// lets the test act as the presenter in the show window.
class FakePowerPoint {
  public:
    static constexpr const char* kOpenFailure = "The file cannot be opened as a presentation.";

    void AddFile(const std::string& path, std::vector<fixtures::SlideSpec> slides);
    automation::DispatchRef CreateApplication();

    // The presenter, on slide show window 1.
    void PresenterNext();
    void PresenterSetState(int state);

    int ShowCount() const { return static_cast<int>(m_shows.size()); }
    int OpenCount() const { return m_opened; }
    int ActivateCount() const { return m_activations; }
    bool QuitCalled() const { return m_quit; }

  private:
    struct Show {
        std::shared_ptr<const std::vector<fixtures::SlideSpec>> slides;
        int position = 1;
        int state = 1;
    };

    automation::DispatchRef Presentations();
    automation::DispatchRef Presentation(std::shared_ptr<const std::vector<fixtures::SlideSpec>> s);
    automation::DispatchRef Windows();
    automation::DispatchRef Window(std::shared_ptr<Show> show);
    automation::DispatchRef View(std::shared_ptr<Show> show);
    automation::DispatchRef Slide(const fixtures::SlideSpec& slide);
    static void Next(Show& show);

    std::map<std::string, std::shared_ptr<const std::vector<fixtures::SlideSpec>>> m_files;
    std::vector<std::shared_ptr<Show>> m_shows;
    int m_opened = 0;
    int m_activations = 0;
    bool m_quit = false;
};
