#include "mediaplayer/CMediaPlayerPage.h"

#include "resources/ResourceIds.h"

using namespace resources;

CMediaPlayerPage::CMediaPlayerPage(IPageOwner* owner, ui::Window* parent) : CControlPage(IDD_MEDIAPLAYER, owner, parent) {
    m_strShortName = "WMP";
    m_dwCapabilities = 0x7FF;
    m_keyMap = {'+', '-', 'F', 'L', 'S', '+', '-', 'S', 'S', 'F', 'L', 0};
    AddAction('S', IDS_ACTION_STARTPAUSE);
    AddAction('N', IDS_ACTION_FASTFORWARD);
    AddAction('P', IDS_ACTION_REWIND);
    AddAction('F', IDS_ACTION_PREVIOUS);
    AddAction('L', IDS_ACTION_NEXT);
    AddAction('E', IDS_ACTION_STOP);
    AddAction('+', IDS_ACTION_VOLUMEUP);
    AddAction('-', IDS_ACTION_VOLUMEDOWN);
}

void CMediaPlayerPage::UpdateControls() {}

bool CMediaPlayerPage::QueryStatus(std::uint32_t&, std::string&) { return false; }

void CMediaPlayerPage::DescribeStatus(std::uint32_t&, std::string&) {}
