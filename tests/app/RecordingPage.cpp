/*
 * Puts each recorded call into the shared journal before handing it to CControlPage, so entries
 * keep the order of the calls even if a hook throws or runs a nested loop. The hooks sit at
 * different points: onByte follows the base page's handling, while onClose comes before it.
 */
#include "RecordingPage.h"

#include <cstdio>

#include "resources/ResourceIds.h"

namespace {

constexpr const char* kShortNames[] = {"PPT", "WMP", "iTunes"};

}  // namespace

RecordingPage::RecordingPage(int index, IPageOwner* owner, ui::Window* parent,
                             std::vector<std::string>& journal)
    : CControlPage(resources::IDD_POWERPOINT + index, owner, parent), m_journal(journal) {
    m_strShortName = kShortNames[index];
    m_dwCapabilities = 0x7FF;
    // The last byte is the page index, so the key maps of two pages differ.
    m_keyMap = {'S', 'N', 'P', 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(index)};
}

void RecordingPage::OnLinkByte(std::uint8_t byte) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "byte %02X", byte);
    m_journal.push_back(m_strShortName + " " + entry);
    bytes.push_back(byte);
    CControlPage::OnLinkByte(byte);
    if (onByte) {
        onByte(byte);
    }
}

void RecordingPage::RefreshStatus() {
    m_journal.push_back(m_strShortName + " refresh");
    CControlPage::RefreshStatus();
}

void RecordingPage::SendFullState() {
    m_journal.push_back(m_strShortName + " full state");
    CControlPage::SendFullState();
}

void RecordingPage::CloseTarget() {
    m_journal.push_back("close " + m_strShortName);
    if (onClose) {
        onClose();
    }
    CControlPage::CloseTarget();
}
