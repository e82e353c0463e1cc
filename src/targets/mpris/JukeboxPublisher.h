#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/IConnectionPoint.h"
#include "itunes/IiTunes.h"
#include "targets/jukebox/Jukebox.h"
#include "targets/mpris/PublishedPlayer.h"

namespace mpris {

// Deskwand's jukebox on the bus as an MPRIS player with playlists, under
// org.mpris.MediaPlayer2.deskwand_jukebox, so that the desktop's media keys
// and other controllers drive it. It reads the jukebox through its
// application object; a change of state, track, volume or playlists is
// sent as PropertiesChanged, as soon as the jukebox's playback tells of it
// when the running jukebox is given. It stops serving once the jukebox has
// quit.
class JukeboxPublisher : public PublishedPlayer {
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.deskwand_jukebox";
    static constexpr const char* kIdentity = "Deskwand Jukebox";

    struct Playlist {
        std::string path;
        std::string name;
        std::shared_ptr<itunes::IITPlaylist> object;
    };

    JukeboxPublisher(std::shared_ptr<BusConnection> bus, std::shared_ptr<itunes::IiTunes> jukebox,
                     const std::shared_ptr<jukebox::Jukebox>& running = nullptr);
    ~JukeboxPublisher() override;

protected:
    bool ReadState(State* state) override;
    const char* Identity() const override { return kIdentity; }
    automation::CallStatus Transport(Command command) override;
    automation::CallStatus SetVolume(std::int32_t volume) override;
    bool CanRaise() const override { return true; }
    automation::CallStatus Raise() override;
    bool CanSetFullscreen() const override { return true; }
    bool Fullscreen() const override { return m_fullscreen; }
    automation::CallStatus SetFullscreen(bool fullscreen) override;
    void Refreshed() override;

private:
    void Unadvise();
    std::optional<std::string> ReadActivePath();
    void ReadPlaylists();
    const Playlist* FindPlaylist(const std::string& path) const;

    static int ActivatePlaylist(sd_bus_message* m, void* self, sd_bus_error* error);
    static int GetPlaylists(sd_bus_message* m, void* self, sd_bus_error* error);
    static int GetProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* reply, void* self,
                           sd_bus_error* error);

    std::shared_ptr<itunes::IiTunes> m_jukebox;
    bool m_fullscreen = false;
    std::optional<std::string> m_activePath;
    std::vector<Playlist> m_playlists;
    bool m_playlistsStale = true;
    std::shared_ptr<automation::IConnectionPoint> m_events;
    std::uint32_t m_cookie = 0;
    std::weak_ptr<jukebox::Jukebox> m_running;
    int m_subscription = 0;
    // Tells work deferred to the bus whether the publisher is still there.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace mpris
