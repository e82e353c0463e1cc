/*
 * Answers member calls on the top-level player object and builds its view. A call comes in through
 * PlayerObject::Invoke, which logs it and hands it to Answer; there it is tried against one DISPID
 * and kind after another until one fits. The objects handed out are made anew on each get and
 * share state through the PlayerInstance they are given, so none of them depends on this control
 * staying alive.
 */
#include "targets/player/PlayerControl.h"

#include "targets/player/CdromCollectionObject.h"
#include "targets/player/ControlsObject.h"
#include "targets/player/MediaObject.h"
#include "targets/player/PlayerView.h"
#include "targets/player/PlaylistCollectionObject.h"
#include "targets/player/PlaylistObject.h"
#include "targets/player/SettingsObject.h"

namespace player {

namespace {
constexpr int kControls = 4;
constexpr int kSettings = 5;
constexpr int kCurrentMedia = 6;
constexpr int kPlaylistCollection = 9;
constexpr int kPlayState = 10;
constexpr int kCurrentPlaylist = 13;
constexpr int kCdromCollection = 14;
constexpr int kFullScreen = 21;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

std::unique_ptr<ui::Window> PlayerControl::CreateView(ui::Window& parent, int id,
                                                      const ui::Rect& rect) {
    auto view = std::make_unique<PlayerView>(Instance());
    view->Create(parent, id, rect);
    // The instance keeps just a weak handle to the view; the caller owns it through the returned
    // pointer.
    Instance()->AttachView(*view);
    return view;
}

Variant PlayerControl::Answer(MemberCall& call) {
    media::Playback& playback = Instance()->GetPlayback();
    if (call.Is(kControls, CallKind::PropertyGet, "controls")) {
        return DispatchRef(std::make_shared<ControlsObject>(Instance()));
    }
    if (call.Is(kSettings, CallKind::PropertyGet, "settings")) {
        return DispatchRef(std::make_shared<SettingsObject>(Instance()));
    }
    if (call.Is(kCurrentMedia, CallKind::PropertyGet, "currentMedia")) {
        const std::optional<std::size_t> index = playback.CurrentIndex();
        // With no current item the caller gets a null object, not an error.
        if (!index) {
            return DispatchRef();
        }
        return DispatchRef(
            std::make_shared<MediaObject>(Instance(), playback.CurrentPlaylist(), *index));
    }
    if (call.Is(kPlaylistCollection, CallKind::PropertyGet, "playlistCollection")) {
        return DispatchRef(std::make_shared<PlaylistCollectionObject>(Instance()));
    }
    if (call.Is(kPlayState, CallKind::PropertyGet, "playState")) {
        return static_cast<std::int32_t>(playback.State());
    }
    if (call.Is(kCurrentPlaylist, CallKind::PropertyGet, "currentPlaylist")) {
        if (!playback.CurrentPlaylist()) {
            return DispatchRef();
        }
        return DispatchRef(
            std::make_shared<PlaylistObject>(Instance(), playback.CurrentPlaylist()));
    }
    if (call.Is(kCurrentPlaylist, CallKind::PropertyPut, "currentPlaylist", 1)) {
        // An object of another class gives nullptr here, as does a null pointer, so both end in
        // the same error. Fail has to throw, because the playlist is dereferenced right after.
        auto* playlist = dynamic_cast<PlaylistObject*>(call.ObjectArg(0).get());
        if (playlist == nullptr) {
            call.Fail("the value is not a playlist of this player.");
        }
        playback.SetPlaylist(playlist->Content());
        // Automatic start is on by default, so putting a playlist also plays it unless the caller
        // has turned autoStart off first.
        if (Instance()->AutoStart()) {
            playback.Play();
        }
        return {};
    }
    if (call.Is(kCdromCollection, CallKind::PropertyGet, "cdromCollection")) {
        return DispatchRef(std::make_shared<CdromCollectionObject>(Instance()));
    }
    if (call.Is(kFullScreen, CallKind::PropertyGet, "fullScreen")) {
        // This is the flag as last put, which is kept even when no full-screen frame holds the
        // view.
        return Instance()->FullScreen();
    }
    if (call.Is(kFullScreen, CallKind::PropertyPut, "fullScreen", 1)) {
        Instance()->SetFullScreen(call.BoolArg(0));
        return {};
    }
    call.NotFound();
}

}  // namespace player
