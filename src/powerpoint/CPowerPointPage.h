#pragma once

#include <cstdint>
#include <string>

#include "pages/CControlPage.h"
#include "powerpoint/CPPApplication.h"

class CPPSlideShowView;
class CPPSlideShowWindow;

// The PowerPoint tab: opens a presentation, runs its slide show and moves
// through it from the page's buttons or the handheld's bytes, and reports
// the show's state, the slide title and the speaker notes in pieces.
class CPowerPointPage : public CControlPage {
public:
    // State keys besides the view states 1 to 5 and kNoConnection.
    static constexpr std::int32_t kNoPresentation = 0xFFFD;
    static constexpr std::int32_t kReady = 0xFFFE;
    // The most notes bytes one piece carries.
    static constexpr std::size_t kNotesPiece = 500;

    CPowerPointPage(IPageOwner* owner, ui::Window* parent);

    void OnLinkByte(std::uint8_t code) override;
    void UpdateControls() override;
    void CloseTarget() override;
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;
    virtual void SendNextNotesPiece();

    bool OnInitDialog() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

    // Button handlers; each shows an automation failure in an error box.
    void OnOpenFile();
    // What "Open File..." does once a file is chosen: keeps the path and
    // starts PowerPoint if it does not run yet.
    void OpenPresentation(const std::string& path);
    void OnStart();
    void OnPause();
    void OnRestart();
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void OnClose();

    const std::string& GetPresentationPath() const { return m_strPresentation; }
    bool HasPowerPoint() const { return !m_PPApp.IsNull(); }

private:
    void Start();
    void Pause();
    void Restart();
    void First();
    void Previous();
    void Next();
    void Last();
    void Close();
    // The show command on window 1 and its view, when a show runs; then the poll.
    template <class Command>
    void ShowCommand(Command command);
    void ActOnCode(std::uint8_t code);

    CPPApplication m_PPApp;
    std::string m_strPresentation;
    std::string m_strNotes;
    std::size_t m_nNotesOffset = 0;
};
