#include "powerpoint/CPowerPointPage.h"

#include "resources/ResourceIds.h"

using namespace resources;

CPowerPointPage::CPowerPointPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(IDD_POWERPOINT, owner, parent) {
    m_strShortName = "PPT";
    m_dwCapabilities = 0x19FF;
    m_keyMap = {0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 0};
    AddAction('S', IDS_ACTION_STARTPAUSE);
    AddAction('P', IDS_ACTION_PREVIOUS);
    AddAction('N', IDS_ACTION_NEXT);
    AddAction('F', IDS_ACTION_FIRST);
    AddAction('L', IDS_ACTION_LAST);
    AddAction('E', IDS_ACTION_STOP);
    AddAction('T', IDS_ACTION_NOTES);
}

void CPowerPointPage::UpdateControls() {}

bool CPowerPointPage::QueryStatus(std::uint32_t&, std::string&) { return false; }

void CPowerPointPage::DescribeStatus(std::uint32_t&, std::string&) {}
