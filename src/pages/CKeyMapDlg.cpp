/*
 * Translates between action codes in the key map and positions in the drop-down lists.
 * OnInitDialog fills each list and selects the entry for the key's code; OnOK turns the selections
 * back into codes. Both rely on entries staying in the order they were added. The action list and
 * key map are held by reference and must outlive the dialog.
 */
#include "pages/CKeyMapDlg.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

CKeyMapDlg::CKeyMapDlg(const ActionList& actions, wire::KeyMap& keyMap, ui::Window* parent)
    : ui::Dialog(resources::IDD_KEYMAP, parent), m_actions(actions), m_keyMap(keyMap) {}

bool CKeyMapDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    const std::string none = resources::LoadString(resources::IDS_ACTION_NONE);
    const std::size_t count = m_actions.Count();
    for (std::size_t k = 0; k < m_keyMap.size(); ++k) {
        auto* combo = Item<ui::ComboBox>(resources::IDC_KEY_FIRST + static_cast<int>(k));
        if (combo == nullptr) {
            continue;
        }
        // Selected first, so a key with code 0 or a code not in the list shows "None"; OK then
        // stores 0 for it.
        combo->SetCurSel(combo->AddString(none));
        for (std::size_t a = 0; a < count; ++a) {
            const int entry = combo->AddString(m_actions.names[a]);
            if (m_actions.codes[a] == m_keyMap[k]) {
                combo->SetCurSel(entry);
            }
        }
    }
    return true;
}

void CKeyMapDlg::OnOK() {
    const std::size_t count = m_actions.Count();
    for (std::size_t k = 0; k < m_keyMap.size(); ++k) {
        const auto* combo = Item<ui::ComboBox>(resources::IDC_KEY_FIRST + static_cast<int>(k));
        const int selected = combo != nullptr ? combo->GetCurSel() : ui::ComboBox::kError;
        // Entry 0 is "None"; entry s names action s - 1.
        const bool isAction = selected >= 1 && static_cast<std::size_t>(selected) <= count;
        // With eight actions, entry 3 stores codes[2]; entry 0, no selection or a missing list
        // stores 0.
        m_keyMap[k] = isAction ? m_actions.codes[static_cast<std::size_t>(selected) - 1] : 0;
    }
    ui::Dialog::OnOK();
}
