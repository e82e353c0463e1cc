#include "targets/jukebox/BrowserWindowObject.h"

#include "targets/jukebox/JukeboxWindow.h"
#include "targets/jukebox/PlaylistObject.h"

namespace jukebox {

automation::CallStatus BrowserWindowObject::put_Minimized(short minimized) {
    automation::CallStatus status = Enter("Browser.put_Minimized");
    if (!status.Succeeded()) {
        return status;
    }
    ui::Window& window = Box()->Window();
    if (minimized == 0) {
        window.ShowWindow(ui::SW_RESTORE);
    } else if (window.IsWindowVisible()) {
        window.ShowWindow(ui::SW_MINIMIZE);
    }
    // A window not yet shown stays out of sight: minimising it would only
    // put it in the task bar, and the window system may give it the focus.
    return status;
}

automation::CallStatus BrowserWindowObject::put_Maximized(short maximized) {
    automation::CallStatus status = Enter("Browser.put_Maximized");
    if (status.Succeeded()) {
        Box()->Window().ShowWindow(maximized != 0 ? ui::SW_MAXIMIZE : ui::SW_RESTORE);
    }
    return status;
}

automation::CallStatus BrowserWindowObject::get_SelectedPlaylist(
    std::shared_ptr<itunes::IITPlaylist>* playlist) {
    automation::CallStatus status = Enter("Browser.get_SelectedPlaylist");
    if (status.Succeeded()) {
        const auto& selected = Box()->Selected();
        *playlist =
            selected ? std::make_shared<PlaylistObject>(Box(), Probe(), *selected) : nullptr;
    }
    return status;
}

automation::CallStatus BrowserWindowObject::put_SelectedPlaylist(
    const automation::Variant* playlist) {
    automation::CallStatus status = Enter("Browser.put_SelectedPlaylist");
    if (!status.Succeeded()) {
        return status;
    }
    // Only a playlist of this jukebox, handed back as a dispatch variant.
    const auto* object = playlist != nullptr && playlist->IsDispatch()
                             ? dynamic_cast<const PlaylistObject*>(playlist->AsDispatch().get())
                             : nullptr;
    if (object == nullptr || Box()->FindPlaylist(object->Id()) == nullptr) {
        return automation::CallStatus::Failed("That is not a playlist of the jukebox.");
    }
    Box()->Select(object->Id());
    return status;
}

}  // namespace jukebox
