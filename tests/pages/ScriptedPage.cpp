/*
 * Stands in for an application with a queue of prepared answers: each status query takes one
 * entry, copies it out, and then returns or throws as the entry says. The entry taken stays
 * current, so describing the status repeats it without using up the script.
 */
#include "pages/ScriptedPage.h"

#include "automation/AutomationError.h"
#include "resources/ResourceIds.h"

using namespace resources;

ScriptedPage::ScriptedPage(IPageOwner& owner)
    : CControlPage(IDD_MEDIAPLAYER, &owner, &owner.MainWindow()) {
    m_strShortName = "Scripted";
    m_dwCapabilities = 0x7FF;
    // One code for each of the twelve keys; the closing 0 matches none of the actions added below.
    m_keyMap = {'+', '-', 'F', 'L', 'S', '+', '-', 'S', 'S', 'F', 'L', 0};
    // The order of these calls is the order in which the Key Map dialog lists the actions, after
    // "None".
    AddAction('S', IDS_ACTION_STARTPAUSE);
    AddAction('N', IDS_ACTION_FASTFORWARD);
    AddAction('P', IDS_ACTION_REWIND);
    AddAction('F', IDS_ACTION_PREVIOUS);
    AddAction('L', IDS_ACTION_NEXT);
    AddAction('E', IDS_ACTION_STOP);
    AddAction('+', IDS_ACTION_VOLUMEUP);
    AddAction('-', IDS_ACTION_VOLUMEDOWN);
}

bool ScriptedPage::QueryStatus(std::uint32_t& word, std::string& text) {
    if (polls.empty()) {
        return false;
    }
    m_current = polls.front();
    // Removed before any throw, so the query after a failure goes on with the next entry.
    polls.pop_front();
    // A failing application may leave half-written answers behind.
    DescribeStatus(word, text);
    switch (m_current.failure) {
        case Failure::Automation:
            throw automation::AutomationError("the application is gone");
        case Failure::Other:
            // An int is no std::exception, so a handler for that type does not catch it.
            throw 42;
        case Failure::None:
            break;
    }
    return m_current.changed;
}

void ScriptedPage::DescribeStatus(std::uint32_t& word, std::string& text) {
    word = m_current.word;
    text = m_current.text;
}

void ScriptedPage::SetTargetState(std::int32_t key, std::int32_t count, std::int32_t position) {
    m_nStateKey = key;
    m_nItemCount = count;
    m_nItemPos = position;
}
