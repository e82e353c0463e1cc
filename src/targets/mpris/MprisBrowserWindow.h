#pragma once

#include "itunes/IITBrowserWindow.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// The player's window: restoring raises it, maximising makes it full
// screen, where the player can; minimising does nothing. Either way the
// call succeeds.
class MprisBrowserWindow : public itunes::IITBrowserWindow, private MprisObject {
public:
    using MprisObject::MprisObject;

    automation::CallStatus put_Minimized(short minimized) override;
    automation::CallStatus put_Maximized(short maximized) override;
    automation::CallStatus get_SelectedPlaylist(
        std::shared_ptr<itunes::IITPlaylist>* playlist) override;
    // Activates the playlist; "Now Playing" is the queue already.
    automation::CallStatus put_SelectedPlaylist(const automation::Variant* playlist) override;

private:
    automation::CallStatus IfAble(const char* capability,
                                  automation::CallStatus (*call)(PlayerLink&, bool), bool value);
};

}  // namespace mpris
