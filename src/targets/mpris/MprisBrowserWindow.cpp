/*
 * Maps window calls to the player's root interface and playlist selection to its Playlists
 * interface. Window changes go through IfAble(), which asks for the matching capability first. A
 * selected playlist goes out as an MprisPlaylist and has to come back as one from the same
 * jukebox.
 */
#include "targets/mpris/MprisBrowserWindow.h"

#include "targets/mpris/MprisPlaylist.h"

namespace mpris {

using automation::CallStatus;

// The call is a plain function pointer, so the lambdas passed in cannot capture; the value reaches
// them as an argument instead.
CallStatus MprisBrowserWindow::IfAble(const char* capability, CallStatus (*call)(PlayerLink&, bool),
                                      bool value) {
    CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    bool able = false;
    if (Player().GetBool(PlayerLink::kRootInterface, capability, &able).Succeeded() && able) {
        return call(Player(), value);
    }
    // A missing capability still counts as success, but the read above may have found the player
    // gone, so the check is made again.
    return Enter();
}

CallStatus MprisBrowserWindow::put_Minimized(short minimized) {
    if (minimized != 0) {
        return Enter();
    }
    return IfAble(
        "CanRaise", [](PlayerLink& player, bool) { return player.Raise(); }, true);
}

CallStatus MprisBrowserWindow::put_Maximized(short maximized) {
    return IfAble(
        "CanSetFullscreen",
        [](PlayerLink& player, bool full) {
            return player.SetBool(PlayerLink::kRootInterface, "Fullscreen", full);
        },
        maximized != 0);
}

CallStatus MprisBrowserWindow::get_SelectedPlaylist(
    std::shared_ptr<itunes::IITPlaylist>* playlist) {
    CallStatus status = Enter();
    std::optional<MprisJukebox::Playlist> active;
    if (status.Succeeded()) {
        status = Box().ActivePlaylist(&active);
    }
    if (status.Succeeded()) {
        *playlist =
            active ? std::make_shared<MprisPlaylist>(Shared(), std::move(*active)) : nullptr;
    }
    return status;
}

CallStatus MprisBrowserWindow::put_SelectedPlaylist(const automation::Variant* playlist) {
    CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    const auto* object = playlist != nullptr && playlist->IsDispatch()
                             ? dynamic_cast<const MprisPlaylist*>(playlist->AsDispatch().get())
                             : nullptr;
    // Paths mean something only to the player that named them, so a playlist from another jukebox
    // is refused, as are null and foreign objects.
    if (object == nullptr || !object->BelongsTo(Box())) {
        return CallStatus::Failed("That is not a playlist of the player.");
    }
    if (object->Info().path.empty()) {
        return status;
    }
    return Player().ActivatePlaylist(object->Info().path);
}

}  // namespace mpris
