#pragma once

#include <memory>

#include "automation/Variant.h"
#include "itunes/IITDispatch.h"
#include "itunes/IITPlaylist.h"

namespace itunes {

// The jukebox's own window; the playlist it shows is the one that plays.
class IITBrowserWindow : public IITDispatch {
public:
    virtual automation::CallStatus put_Minimized(short minimized) = 0;  // slot 13
    virtual automation::CallStatus put_Maximized(short maximized) = 0;  // slot 16
    virtual automation::CallStatus get_SelectedPlaylist(
        std::shared_ptr<IITPlaylist>* playlist) = 0;  // slot 35
    // A dispatch variant holding one of the jukebox's playlists.
    virtual automation::CallStatus put_SelectedPlaylist(
        const automation::Variant* playlist) = 0;  // slot 36
};

}  // namespace itunes
