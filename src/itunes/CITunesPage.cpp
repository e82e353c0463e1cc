#include "itunes/CITunesPage.h"

#include "pages/PlayerDefaults.h"

CITunesPage::CITunesPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(resources::IDD_ITUNES, owner, parent) {
    m_strShortName = "iTunes";
    m_dwCapabilities = player::kCapabilities;
    m_keyMap = player::kKeyMap;
    AddActions(player::kActions);
}

void CITunesPage::UpdateControls() {}

bool CITunesPage::QueryStatus(std::uint32_t&, std::string&) {
    return false;
}

void CITunesPage::DescribeStatus(std::uint32_t&, std::string&) {}
