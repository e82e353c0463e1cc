#include "mediaplayer/CMediaPlayerPage.h"

#include "pages/PlayerDefaults.h"

CMediaPlayerPage::CMediaPlayerPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(resources::IDD_MEDIAPLAYER, owner, parent) {
    m_strShortName = "WMP";
    m_dwCapabilities = player::kCapabilities;
    m_keyMap = player::kKeyMap;
    AddActions(player::kActions);
}

void CMediaPlayerPage::UpdateControls() {}

bool CMediaPlayerPage::QueryStatus(std::uint32_t&, std::string&) {
    return false;
}

void CMediaPlayerPage::DescribeStatus(std::uint32_t&, std::string&) {}
