/*
 * Mirrors the stored setup choices in check boxes and passes them to the main window. OnInitDialog
 * reads the settings and posts them, and the click handlers write the new choice before posting
 * it. The page changes nothing in the main window directly; the posted messages carry the page
 * index and the value.
 */
#include "pages/CSetupPage.h"

#include <string>

#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"
#include "ui/SettingsStore.h"

using resources::IDC_ACTIVATE_FIRST;
using resources::IDC_IGNOREDISCONNECT;

namespace {

constexpr const char* kIgnoreDisconnect = "IgnoreDisconnect";

std::string ActiveAppName(int index) {
    return "ActiveApp" + std::to_string(index);
}

}  // namespace

CSetupPage::CSetupPage(IPageOwner* owner, ui::Window* parent)
    : ui::Dialog(resources::IDD_SETUP, parent), m_pOwner(owner) {}

std::span<const ui::MessageEntry<CSetupPage>> CSetupPage::MessageMap() {
    using Entry = ui::MessageEntry<CSetupPage>;
    // The three application check boxes share one handler, which takes the
    // page index from the control id.
    static constexpr Entry kMap[] = {
        {ui::WM_COMMAND, IDC_ACTIVATE_FIRST + 0, ui::BN_CLICKED, nullptr,
         &CSetupPage::OnAppCommand},
        {ui::WM_COMMAND, IDC_ACTIVATE_FIRST + 1, ui::BN_CLICKED, nullptr,
         &CSetupPage::OnAppCommand},
        {ui::WM_COMMAND, IDC_ACTIVATE_FIRST + 2, ui::BN_CLICKED, nullptr,
         &CSetupPage::OnAppCommand},
        Entry::OnCommand(IDC_IGNOREDISCONNECT, &CSetupPage::OnIgnoreDisconnectCheck),
    };
    // The table is static, so the returned span stays valid after the call.
    return kMap;
}

bool CSetupPage::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CSetupPage>(MessageMap(), *this, message, result) ||
           ui::Dialog::OnMessage(message, result);
}

// The base call comes first, before the check boxes are touched. A missing setting reads as 0,
// which leaves the box clear and posts no activation. A stored 7 ticks the box and travels as 7.
// The ignore choice is posted even when it is 0.
bool CSetupPage::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SettingsStore& settings = m_pOwner->Settings();
    ui::Dialog& main = m_pOwner->MainWindow();
    for (int i = 0; i < kPageCount; ++i) {
        const std::uint32_t v =
            settings.GetProfileInt(SettingsStore::kOptions, ActiveAppName(i), 0);
        CheckDlgButton(IDC_ACTIVATE_FIRST + i, v != 0);
        if (v != 0) {
            // The stored value itself, whatever non-zero value it is.
            main.PostMessage(WM_ACTIVATEPAGE, static_cast<ui::WPARAM>(i),
                             static_cast<ui::LPARAM>(v));
        }
    }
    const std::uint32_t ignore =
        settings.GetProfileInt(SettingsStore::kOptions, kIgnoreDisconnect, 0);
    CheckDlgButton(IDC_IGNOREDISCONNECT, ignore != 0);
    main.PostMessage(WM_SETIGNOREDISCONNECT, 0, static_cast<ui::LPARAM>(ignore));
    return true;
}

ui::LRESULT CSetupPage::OnAppCommand(ui::WPARAM wParam, ui::LPARAM) {
    // The low word of wParam is the control id, so 1052 gives index 2.
    OnAppCheck(ui::LoWord(wParam) - IDC_ACTIVATE_FIRST);
    return 0;
}

// Reads the box after the click and stores exactly 1 or 0, so an earlier 7 does not survive a
// click. Unlike at start, 0 is posted too, because the main window must learn that a page was
// switched off.
void CSetupPage::OnAppCheck(int index) {
    const std::uint32_t c = IsDlgButtonChecked(IDC_ACTIVATE_FIRST + index) ? 1 : 0;
    m_pOwner->Settings().WriteProfileInt(SettingsStore::kOptions, ActiveAppName(index), c);
    m_pOwner->MainWindow().PostMessage(WM_ACTIVATEPAGE, static_cast<ui::WPARAM>(index),
                                       static_cast<ui::LPARAM>(c));
}

void CSetupPage::OnIgnoreDisconnectCheck() {
    const std::uint32_t c = IsDlgButtonChecked(IDC_IGNOREDISCONNECT) ? 1 : 0;
    m_pOwner->Settings().WriteProfileInt(SettingsStore::kOptions, kIgnoreDisconnect, c);
    m_pOwner->MainWindow().PostMessage(WM_SETIGNOREDISCONNECT, 0, static_cast<ui::LPARAM>(c));
}

// Without these empty overrides, Enter and Escape would run the handlers of ui::Dialog.
void CSetupPage::OnOK() {}

void CSetupPage::OnCancel() {}
