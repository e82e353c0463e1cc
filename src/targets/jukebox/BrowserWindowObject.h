/*
 * Lets clients minimise, maximise or restore the jukebox's window and read or change its selected
 * playlist; a new selection must be a playlist object whose id the jukebox still finds.
 */
#pragma once

#include "itunes/IITBrowserWindow.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

class BrowserWindowObject : public itunes::IITBrowserWindow, private JukeboxObject {
public:
    using JukeboxObject::JukeboxObject;

    automation::CallStatus put_Minimized(short minimized) override;
    automation::CallStatus put_Maximized(short maximized) override;
    automation::CallStatus get_SelectedPlaylist(
        std::shared_ptr<itunes::IITPlaylist>* playlist) override;
    automation::CallStatus put_SelectedPlaylist(const automation::Variant* playlist) override;
};

}  // namespace jukebox
