/*
 * Caches what the page last reported and decides which parts go to the handheld. RefreshStatus
 * asks the derived page through QueryStatus and sends only the differences, while SendFullState
 * repeats the cache without asking the application. Received bytes move the link state and can
 * trigger that full report. Key map and action list are filled by the derived page and the
 * settings, and the key map is shared by reference with its dialog.
 */
#include "pages/CControlPage.h"

#include <exception>

#include "pages/CKeyMapDlg.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/MessageMap.h"
#include "ui/SettingsStore.h"

namespace {

using Entry = ui::MessageEntry<CControlPage>;
constexpr Entry kMessageMap[] = {
    Entry::OnCommand(resources::IDC_KEYMAP, &CControlPage::OnKeyMap),
};

}  // namespace

CControlPage::CControlPage(int templateId, IPageOwner* owner, ui::Window* parent)
    : ui::Dialog(templateId, parent),
      m_pOwner(owner),
      m_strStatus(resources::LoadString(resources::IDS_NOCONNECTION)) {}

bool CControlPage::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CControlPage>(kMessageMap, *this, message, result) ||
           ui::Dialog::OnMessage(message, result);
}

void CControlPage::OnLinkByte(std::uint8_t byte) {
    // From away, the first byte gives arrived whatever its value, and the next gives present, or
    // away if it is kLeave. The request check below is separate, so a first byte can also ask for
    // the full state.
    if (m_nLinkState == away) {
        m_nLinkState = arrived;
    } else {
        m_nLinkState = byte == wire::kLeave ? away : present;
    }
    if (byte == wire::kFullStateRequest) {
        SendFullState();
    }
}

void CControlPage::OnHandheldGone() {
    OnLinkByte(wire::kLeave);
    // Needed when the page was already away: the kLeave byte then counts as a first byte and sets
    // arrived.
    m_nLinkState = away;
}

void CControlPage::RefreshStatus() {
    std::uint32_t word = 0;
    std::string text;
    bool changed = false;
    try {
        // The answer goes into locals, so a query that throws halfway leaves the cached word and
        // text untouched.
        changed = QueryStatus(word, text);
    } catch (...) {
        // A failing application counts as a poll without change.
        changed = false;
    }
    if (!changed) {
        return;
    }
    m_pOwner->BeginFrames();
    // Word and text are compared separately: if the word goes from 5 to 7 and the text stays, only
    // the word is sent.
    if (word != m_dwStatus) {
        m_dwStatus = word;
        m_pOwner->SendStatusWord(m_dwStatus);
    }
    if (text != m_strStatus) {
        m_strStatus = text;
        m_pOwner->SendStatusText(m_strStatus);
    }
    // A one-shot request: the next changed poll sends one empty notes text, even if word and text
    // turn out equal to the cache.
    if (m_bClearNotes != 0) {
        m_bClearNotes = 0;
        m_pOwner->SendNotesText(std::string());
    }
    m_pOwner->EndFrames();
    // Last, after every frame: the handheld's answer never waits for the
    // page's own controls, whose paint the host does after this handler.
    UpdateControls();
}

void CControlPage::SendFullState() {
    m_pOwner->BeginFrames();
    m_pOwner->SendCapabilities(m_dwCapabilities);
    m_pOwner->SendKeyMap(m_keyMap);
    m_pOwner->SendStatusWord(m_dwStatus);
    m_pOwner->SendStatusText(m_strStatus);
    m_pOwner->SendNotesText(std::string());
    m_pOwner->EndFrames();
}

void CControlPage::SendNotesText(const std::string& text) {
    m_pOwner->SendNotesText(text);
}

void CControlPage::CloseTarget() {
    m_nStateKey = kNoConnection;
    m_nItemCount = 0;
    m_nItemPos = 0;
    m_dwStatus = 0;
    m_strStatus = resources::LoadString(resources::IDS_NOCONNECTION);
    // A hidden page only resets its cache; the handheld hears of the lost target from the visible
    // page alone.
    if (Exists() && IsWindowVisible()) {
        m_pOwner->SendStatusWord(m_dwStatus);
        m_pOwner->SendStatusText(m_strStatus);
    }
}

void CControlPage::LoadKeyMap() {
    const auto stored =
        m_pOwner->Settings().GetProfileBinary(SettingsStore::kOptions, m_strShortName);
    if (!stored) {
        return;
    }
    // A shorter stored map replaces just the leading keys and leaves the others as they were;
    // surplus bytes are ignored. m_strShortName must be set before this call, since it names the
    // stored value.
    for (std::size_t i = 0; i < stored->size() && i < m_keyMap.size(); ++i) {
        m_keyMap[i] = (*stored)[i];
    }
}

void CControlPage::SaveKeyMap() {
    m_pOwner->Settings().WriteProfileBinary(
        SettingsStore::kOptions, m_strShortName,
        std::vector<std::uint8_t>(m_keyMap.begin(), m_keyMap.end()));
}

// A stray Enter or Escape must not end the remote in the middle of a talk:
// while a link is open, only Exit and the window's close do.
void CControlPage::OnOK() {
    if (!m_pOwner->LinkIsOpen()) {
        m_pOwner->MainWindow().PostMessage(ui::WM_COMMAND, ui::IDOK, 0);
    }
}

void CControlPage::OnCancel() {
    if (!m_pOwner->LinkIsOpen()) {
        m_pOwner->MainWindow().PostMessage(ui::WM_COMMAND, ui::IDCANCEL, 0);
    }
}

// Code 0 ends the list, so it must not be used for an action: the next call would overwrite its
// slot. With two actions present, n is 2 and the new one takes index 2; once twenty are stored,
// further ones are dropped silently.
void CControlPage::AddAction(std::uint8_t code, int nameId) {
    const std::size_t n = m_actions.Count();
    if (n < ActionList::kMaxActions) {
        m_actions.codes[n] = code;
        m_actions.names[n] = resources::LoadString(nameId);
    }
}

void CControlPage::OnKeyMap() {
    // The map is stored only when the main window closes.
    CKeyMapDlg dialog(m_actions, m_keyMap, this);
    if (dialog.DoModal() == ui::IDOK) {
        m_pOwner->SendKeyMap(m_keyMap);
    }
}

void CControlPage::AddActions(std::span<const ActionDef> actions) {
    for (const ActionDef& action : actions) {
        AddAction(action.code, action.nameId);
    }
}
