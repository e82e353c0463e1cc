/*
 * Drops events with other dispatch ids, then locks the page handle and also tests the pointer
 * inside it, since either can be empty.
 */
#include "mediaplayer/CWinPlayerEvents.h"

#include "pages/RemoteMessages.h"

automation::Variant CWinPlayerEvents::Invoke(int dispid, automation::CallKind,
                                             std::span<const automation::Variant>) {
    if (dispid != kCdromMediaChange && dispid != kPlaylistCollectionChange) {
        return {};
    }
    const auto anchor = m_page.lock();
    if (anchor && *anchor != nullptr) {
        (*anchor)->PostMessage(WM_PLAYLISTSCHANGED, 0, 0);
    }
    return {};
}
