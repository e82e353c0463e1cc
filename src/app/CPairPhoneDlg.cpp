/*
 * Shows the web link's current pairing as a QR code, an address and a code, and keeps it current
 * while the window is up. Show and OnNewPair draw at once through ShowPair. A one-second timer
 * asks the link to renew a pair that is due and redraws only if the pair number has changed.
 */
#include "app/CPairPhoneDlg.h"

#include <memory>

#include "link/QrCode.h"
#include "link/WebLink.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Desktop.h"
#include "ui/Host.h"
#include "ui/MessageMap.h"
#include "ui/Picture.h"

using namespace resources;

CPairPhoneDlg::CPairPhoneDlg(WebLink& web, ui::Window* owner)
    : ui::Dialog(IDD_PAIRPHONE, owner), m_web(web) {}

std::span<const ui::MessageEntry<CPairPhoneDlg>> CPairPhoneDlg::MessageMap() {
    using Entry = ui::MessageEntry<CPairPhoneDlg>;
    static constexpr Entry kMap[] = {
        Entry::OnCommand(IDC_NEWPAIR, &CPairPhoneDlg::OnNewPair),
        Entry::OnCommand(IDC_FORGETPHONES, &CPairPhoneDlg::OnForgetPhones),
        Entry::OnMessage(ui::WM_TIMER, &CPairPhoneDlg::OnTimer),
    };
    return kMap;
}

bool CPairPhoneDlg::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CPairPhoneDlg>(MessageMap(), *this, message, result) ||
           ui::Dialog::OnMessage(message, result);
}

void CPairPhoneDlg::Show() {
    if (!Exists() && !Create()) {
        return;  // reported by the window layer
    }
    // Renewed before drawing, because the window may have been hidden, with its timer stopped, for
    // longer than a pair lasts.
    m_web.RenewPairIfDue();
    ShowPair();
    ShowWindow(ui::SW_SHOW);
    SetTimer(kRefreshTimer, kRefreshMs);
}

// Cancel hides the window instead of ending it, so the next Show finds it existing and skips
// Create.
void CPairPhoneDlg::OnCancel() {
    KillTimer(kRefreshTimer);
    ShowWindow(ui::SW_HIDE);
}

void CPairPhoneDlg::OnNewPair() {
    m_web.NewPair();
    ShowPair();
}

void CPairPhoneDlg::OnForgetPhones() {
    if (GetDesktop()->GetHost().AskYesNo(this, LoadString(IDS_FORGETPHONES))) {
        m_web.GetPairing().ForgetPhones();
    }
}

ui::LRESULT CPairPhoneDlg::OnTimer(ui::WPARAM id, ui::LPARAM) {
    // The number comparison spares encoding the QR code again on every tick.
    if (id == kRefreshTimer && Exists()) {
        m_web.RenewPairIfDue();
        if (m_web.GetPairing().PairNumber() != m_shownPair) {
            ShowPair();
        }
    }
    return 0;
}

void CPairPhoneDlg::ShowPair() {
    const std::string address = m_web.PairingAddress();
    const QrCode code(address);
    auto image = std::make_shared<ui::Image>();
    // The border is added on both sides: a code of 21 modules gives an image 29 pixels wide, and
    // its module (0, 0) lands at index 4 * 29 + 0 + 4 = 120.
    image->width = image->height = code.Size() + 2 * kQuietZone;
    image->argb.assign(static_cast<std::size_t>(image->width) * image->height, kLight);
    for (int y = 0; y < code.Size(); ++y) {
        for (int x = 0; x < code.Size(); ++x) {
            if (code.Dark(x, y)) {
                image->argb[static_cast<std::size_t>(y + kQuietZone) * image->width + x +
                            kQuietZone] = kDark;
            }
        }
    }
    if (auto* picture = Item<ui::Picture>(IDC_PAIRQR)) {
        picture->SetImage(std::move(image));
        picture->SetWindowText(address);
    }
    SetDlgItemText(IDC_PAIRADDRESS, address);
    SetDlgItemText(IDC_PAIRCODE, m_web.GetPairing().Code());
    // Noted last, so that OnTimer compares against the pair now on display.
    m_shownPair = m_web.GetPairing().PairNumber();
}
