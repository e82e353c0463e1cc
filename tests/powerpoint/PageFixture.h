#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "powerpoint/CPowerPointPage.h"
#include "powerpoint/CallJournal.h"
#include "powerpoint/RecordingOwner.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/SlideShowProgram.h"

// A shown PowerPoint page on a recording main window, with the slide show
// program registered as "Powerpoint.Application" behind a call journal.
class PageFixture : public ::testing::Test {
protected:
    PageFixture();

    // A presentation file of those slides; its full path.
    std::string Presentation(const std::vector<fixtures::SlideSpec>& slides);
    // The first poll, then Open File answered with the path.
    void OpenFile(const std::string& path);
    // Open File on a presentation of those slides, then Start: the show runs
    // at slide 1. Frames and calls recorded so far are cleared.
    void StartShow(const std::vector<fixtures::SlideSpec>& slides);
    // Clicks a button that the user can click; a failure when it is hidden
    // or disabled.
    void Press(int id);
    // Each byte to the page as the handheld sent it.
    void Bytes(std::string_view codes);
    void ClearRecords();
    // The show in slide show window 1, where the presenter acts; null when
    // no show runs.
    std::shared_ptr<slideshow::SlideShow> Show() const;

    // The texts of the notes frames sent, in order.
    std::vector<std::string> NotesSent() const;
    std::vector<std::string> StatusTextsSent() const;
    std::vector<std::uint32_t> StatusWordsSent() const;
    std::string StatusLine() const;

    fixtures::TempFolder folder;
    RecordingOwner owner;
    slideshow::SlideShowProgram program{owner.desktop};
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    int applicationsCreated = 0;
    // The application object as created, for acting on it as its user would.
    automation::DispatchRef application;
    CPowerPointPage page{&owner, &owner.mainWindow};

private:
    int m_files = 0;
};
