#pragma once

#include <span>

#include "pages/IPageOwner.h"
#include "ui/Dialog.h"
#include "ui/MessageMap.h"

// The Setup tab: which application pages have a tab, and whether the
// handheld's leave notice is ignored. Every choice is stored at once and
// handed to the main window by a posted message; at start the stored
// choices are handed over the same way.
class CSetupPage : public ui::Dialog {
public:
    static constexpr int kPageCount = 3;

    CSetupPage(IPageOwner* owner, ui::Window* parent);

    bool OnInitDialog() override;
    // Check box 1050 + index was clicked.
    void OnAppCheck(int index);
    // Check box 1101 was clicked.
    void OnIgnoreDisconnectCheck();

    // Enter and Escape: the page has no OK or Cancel of its own and stays as it is.
    void OnOK() override;
    void OnCancel() override;

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    static std::span<const ui::MessageEntry<CSetupPage>> MessageMap();
    ui::LRESULT OnAppCommand(ui::WPARAM wParam, ui::LPARAM lParam);

    IPageOwner* m_pOwner;
};
