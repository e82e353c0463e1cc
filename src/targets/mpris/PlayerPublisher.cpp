/*
 * Puts the program's own player on the bus as an MPRIS player, turning playback state into a State
 * and bus commands into calls on the playback. A subscription made in the constructor asks for a
 * refresh on playback changes, and the destructor ends it before withdrawing from the bus. Times
 * are microseconds on the bus side and milliseconds on the playback side, so they are converted
 * here.
 */
#include "targets/mpris/PlayerPublisher.h"

#include "targets/player/ControlsObject.h"

namespace mpris {

using automation::CallStatus;
using media::PlayState;

namespace {
constexpr const char* kTrackPath = "/org/deskwand/player/track/";
}  // namespace

PlayerPublisher::PlayerPublisher(std::shared_ptr<BusConnection> bus,
                                 std::shared_ptr<player::PlayerInstance> instance)
    : PublishedPlayer(std::move(bus), kBusName, kTrackPath), m_instance(std::move(instance)) {
    Serve();
    // The callback holds a bare this, so the subscription must not outlive the object.
    m_subscription = m_instance->GetPlayback().Subscribe([this] { RefreshSoon(); });
}

PlayerPublisher::~PlayerPublisher() {
    // Unsubscribing comes first, so that no playback change asks for a refresh during the
    // withdrawal. Withdraw runs here because in the base destructor virtual calls no longer reach
    // this class.
    m_instance->GetPlayback().Unsubscribe(m_subscription);
    Withdraw();
}

// The hook yields null when there is no opener or no open bus. Otherwise the caller owns the
// publisher through a shared_ptr<void>, which still runs the right destructor when the last
// reference goes.
player::PlayerProgram::ControlHook PlayerPublisher::Hook(BusOpener openBus) {
    return [openBus = std::move(openBus)](
               const std::shared_ptr<player::PlayerInstance>& instance) -> std::shared_ptr<void> {
        std::shared_ptr<BusConnection> bus = openBus ? openBus() : nullptr;
        if (!bus || !bus->IsOpen()) {
            return nullptr;
        }
        return std::make_shared<PlayerPublisher>(std::move(bus), instance);
    };
}

bool PlayerPublisher::ReadState(State* state) {
    const media::Playback& playback = m_instance->GetPlayback();
    const PlayState playState = playback.State();
    State read;
    switch (playState) {
        case PlayState::Playing:
        case PlayState::ScanForward:
        case PlayState::ScanReverse:
        case PlayState::Transitioning:
            read.status = "Playing";
            break;
        case PlayState::Paused:
            read.status = "Paused";
            break;
        default:
            read.status = "Stopped";
            break;
    }
    if (const media::Track* track = playback.CurrentTrack()) {
        read.title = track->name;
        if (!track->author.empty()) {
            read.artist = track->author;
        }
        // The index is dereferenced unchecked, which relies on it being set whenever there is a
        // current track.
        read.item = static_cast<std::int64_t>(*playback.CurrentIndex());
        read.lengthUs = playback.LengthMs() * 1000;
    }
    read.volume = playback.Volume();
    // Scanning backwards has no rate on the bus: it shows as normal speed.
    read.rate = playback.Rate() >= 1.0 ? playback.Rate() : 1.0;
    read.canPlay = playback.CurrentTrack() != nullptr;
    read.canPause = read.canPlay;
    read.canGoNext = player::ControlsObject::IsAvailable(playback, "next");
    read.canGoPrevious = player::ControlsObject::IsAvailable(playback, "previous");
    // Tests playState, not the status: a scan is told as "Playing" but cannot be seeked.
    read.canSeek =
        read.lengthUs > 0 && (playState == PlayState::Playing || playState == PlayState::Paused);
    *state = std::move(read);
    return true;
}

CallStatus PlayerPublisher::Transport(Command command) {
    media::Playback& playback = m_instance->GetPlayback();
    switch (command) {
        case Command::Next:
            playback.Next();
            break;
        case Command::Previous:
            playback.Previous();
            break;
        case Command::Stop:
            playback.Stop();
            break;
        case Command::Pause:
            playback.Pause();
            break;
        case Command::PlayPause:
            // Scanning and transitioning also count as "Playing" in ReadState, so the toggle
            // pauses them.
            if (Current().status == "Playing") {
                playback.Pause();
            } else {
                playback.Play();
            }
            break;
        case Command::Play:
            playback.Play();
            break;
    }
    // Ok means the command was handed on, not that playback changed.
    return CallStatus::Ok();
}

CallStatus PlayerPublisher::SetVolume(std::int32_t volume) {
    m_instance->GetPlayback().SetVolume(volume);
    return CallStatus::Ok();
}

double PlayerPublisher::MaximumRate() const {
    return media::Playback::kScanRate;
}

CallStatus PlayerPublisher::Raise() {
    if (!m_instance->RaiseFrame()) {
        return CallStatus::Failed(
            "The player window is hidden: \"Show Player\" on the media player page shows it.");
    }
    return CallStatus::Ok();
}

bool PlayerPublisher::Fullscreen() const {
    return m_instance->FullScreen();
}

CallStatus PlayerPublisher::SetFullscreen(bool fullscreen) {
    m_instance->SetFullScreen(fullscreen);
    return CallStatus::Ok();
}

std::int64_t PlayerPublisher::PositionUs() const {
    return m_instance->GetPlayback().PositionMs() * 1000;
}

CallStatus PlayerPublisher::SeekTo(std::int64_t positionUs) {
    // The division drops the part below a millisecond: 1234567 becomes 1234.
    m_instance->GetPlayback().Seek(positionUs / 1000);
    return CallStatus::Ok();
}

}  // namespace mpris
