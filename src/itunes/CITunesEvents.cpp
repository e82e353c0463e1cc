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
    const bool changed = dispid == itunes::kOnDatabaseChangedEvent;
    if ((!changed && dispid != itunes::kOnQuittingEvent) || kind != automation::CallKind::Method) {
        throw automation::AutomationError("Unknown name.");
    }
    if (args.size() != (changed ? kArgumentCount : 0)) {
        throw automation::AutomationError("Invalid number of parameters.");
    }
    const auto anchor = m_page.lock();
    if (anchor && *anchor != nullptr) {
        (*anchor)->PostMessage(changed ? WM_PLAYLISTSCHANGED : WM_JUKEBOXQUITTING, 0, 0);
    }
    return {};
}
