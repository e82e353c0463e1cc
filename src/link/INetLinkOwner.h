#pragma once

#include <cstdint>

class SettingsStore;
namespace ui {
class Desktop;
class Dialog;
class PreviewSource;
}  // namespace ui

// What the network link needs of the window that owns it (the main window):
// where received bytes and receive errors go, the loop and host it runs on,
// the window that owns its questions and the settings that hold the allowed
// peers. MainWindow and Settings match IPageOwner's, so one implementation
// serves both.
class INetLinkOwner {
public:
    virtual ~INetLinkOwner() = default;

    // Every byte received, in order, one call per byte.
    virtual void OnNetByte(std::uint8_t byte) = 0;
    // A receive failed with errorCode (errno): shows message 9008.
    virtual void ReportNetReadError(int errorCode) = 0;
    // Output that waited failed with errorCode (errno) once no write was
    // being made: shows message 9010.
    virtual void ReportNetWriteError(int errorCode) = 0;
    // The link's own events: a connection accepted and admitted (address in
    // host byte order), and the current connection gone without 'X' (the end
    // of the stream, a reset, closed for not reading). 'X' and a receive
    // error come as the byte 'X' instead.
    virtual void OnHandheldArrived(std::uint32_t /*address*/) {}
    virtual void OnHandheldLeft() {}

    // The running show's slide pictures, for a link whose handheld shows
    // them (the web link's phone page); null when nothing offers them.
    virtual ui::PreviewSource* Previews() { return nullptr; }

    virtual ui::Desktop& LinkDesktop() = 0;
    virtual ui::Dialog& MainWindow() = 0;
    virtual SettingsStore& Settings() = 0;
};
