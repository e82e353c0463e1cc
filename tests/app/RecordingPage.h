#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/CControlPage.h"

// An application page that writes what the main window asks of it into a
// journal shared with the test ("byte 41", "refresh", "close iTunes", ...),
// and lets the test act inside a byte's handling as a real page's action
// would (a message box, a nested loop, a failure that escapes).
class RecordingPage : public CControlPage {
public:
    // Stands in for the page with that index (its template and short name).
    RecordingPage(int index, IPageOwner* owner, ui::Window* parent,
                  std::vector<std::string>& journal);

    void OnLinkByte(std::uint8_t byte) override;
    void RefreshStatus() override;
    void SendFullState() override;
    void CloseTarget() override;
    void UpdateControls() override {}
    bool QueryStatus(std::uint32_t&, std::string&) override { return false; }
    void DescribeStatus(std::uint32_t&, std::string&) override {}

    // Every byte, in order.
    std::vector<std::uint8_t> bytes;
    // Runs after the byte was recorded and the base page has handled it.
    std::function<void(std::uint8_t)> onByte;
    // Runs when the page is told to close its application.
    std::function<void()> onClose;

private:
    std::vector<std::string>& m_journal;
};
