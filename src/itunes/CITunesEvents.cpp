/*
 * Answers which interfaces the event sink supports, and turns the one event it accepts into a
 * message posted to the page.
 */
#include "itunes/CITunesEvents.h"

#include "automation/AutomationError.h"
#include "itunes/ITunesIds.h"
#include "pages/RemoteMessages.h"
#include "ui/Window.h"

bool CITunesEvents::QueryInterface(const std::string& interfaceId) const {
    // The ids are compared as exact text, so case and braces must match the constants.
    return interfaceId == itunes::kUnknownInterfaceId ||
           interfaceId == itunes::kDispatchInterfaceId ||
           interfaceId == itunes::kEventsInterfaceId || interfaceId == itunes::kSinkInterfaceId;
}

automation::Variant CITunesEvents::Invoke(int dispid, automation::CallKind kind,
                                          std::span<const automation::Variant> args) {
    if (dispid != itunes::kOnDatabaseChangedEvent || kind != automation::CallKind::Method) {
        throw automation::AutomationError("Unknown name.");
    }
    if (args.size() != kArgumentCount) {
        throw automation::AutomationError("Invalid number of parameters.");
    }
    // The handle is locked for the length of the post; both the lock and the window pointer behind
    // it can come back null.
    const auto anchor = m_page.lock();
    if (anchor && *anchor != nullptr) {
        (*anchor)->PostMessage(WM_PLAYLISTSCHANGED, 0, 0);
    }
    return {};
}
