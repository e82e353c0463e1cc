#include "itunes/CITunesPage.h"

#include "resources/ResourceIds.h"

using namespace resources;

CITunesPage::CITunesPage(IPageOwner* owner, ui::Window* parent) : CControlPage(IDD_ITUNES, owner, parent) {
    m_strShortName = "iTunes";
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

void CITunesPage::UpdateControls() {}

bool CITunesPage::QueryStatus(std::uint32_t&, std::string&) { return false; }

void CITunesPage::DescribeStatus(std::uint32_t&, std::string&) {}
