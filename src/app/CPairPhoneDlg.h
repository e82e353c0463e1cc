#pragma once

#include <cstdint>
#include <span>

#include "ui/Dialog.h"
#include "ui/MessageMap.h"

class WebLink;

// The pairing window of the web link: the QR code of the pairing address,
// the same address and the code for typing, and buttons for a new pair and
// for forgetting every paired phone. It shows a pair that is valid while it
// is up: a pair used up or expired is replaced at the next tick.
class CPairPhoneDlg : public ui::Dialog {
public:
    static constexpr std::uintptr_t kRefreshTimer = 1;
    static constexpr unsigned kRefreshMs = 1000;
    // Light modules around the code, as a reader needs.
    static constexpr int kQuietZone = 4;
    static constexpr std::uint32_t kDark = 0xFF000000u;
    static constexpr std::uint32_t kLight = 0xFFFFFFFFu;

    CPairPhoneDlg(WebLink& web, ui::Window* owner);

    // Shows the window (made at the first call) with a pair valid from now
    // on, unless the current one still is.
    void Show();

    void OnCancel() override;
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    static std::span<const ui::MessageEntry<CPairPhoneDlg>> MessageMap();

    void OnNewPair();
    void OnForgetPhones();
    ui::LRESULT OnTimer(ui::WPARAM id, ui::LPARAM);
    void ShowPair();

    WebLink& m_web;
    std::uint64_t m_shownPair = 0;
};
