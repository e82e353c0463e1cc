#pragma once

#include <functional>
#include <memory>

#include "targets/mpris/PublishedPlayer.h"
#include "targets/player/PlayerInstance.h"
#include "targets/player/PlayerProgram.h"

namespace mpris {

// A media player control on the bus as an MPRIS player, under
// org.mpris.MediaPlayer2.deskwand_player, for as long as the control lives:
// its playback read and driven directly, as the control's own calls do.
// Raise and full screen act on the window that hosts the control.
class PlayerPublisher : public PublishedPlayer {
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.deskwand_player";
    static constexpr const char* kIdentity = "Deskwand Media Player";

    using BusOpener = std::function<std::shared_ptr<BusConnection>()>;

    PlayerPublisher(std::shared_ptr<BusConnection> bus,
                    std::shared_ptr<player::PlayerInstance> instance);
    ~PlayerPublisher() override;

    // What the program gives each control it makes: a publisher on a
    // connection that the opener gives (one for each control), nothing
    // without one.
    static player::PlayerProgram::ControlHook Hook(BusOpener openBus);

protected:
    bool ReadState(State* state) override;
    const char* Identity() const override { return kIdentity; }
    automation::CallStatus Transport(Command command) override;
    automation::CallStatus SetVolume(std::int32_t volume) override;
    double MaximumRate() const override;
    bool CanRaise() const override { return true; }
    automation::CallStatus Raise() override;
    bool CanSetFullscreen() const override { return true; }
    bool Fullscreen() const override;
    automation::CallStatus SetFullscreen(bool fullscreen) override;
    std::int64_t PositionUs() const override;
    automation::CallStatus SeekTo(std::int64_t positionUs) override;

private:
    std::shared_ptr<player::PlayerInstance> m_instance;
    int m_subscription = 0;
};

}  // namespace mpris
