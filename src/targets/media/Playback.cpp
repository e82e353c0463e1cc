/*
 * Runs a playlist through one audio engine as a state machine held in m_state. Transport calls,
 * the engine's three callbacks and the scan timer all act on that state, and a change of it ends
 * in Changed(), which tells the owner and the subscribers. Items reach the engine only through
 * StartAt, which walks past the ones that cannot be played. m_index keeps its value when playback
 * stops, so the same item can be started again.
 */
#include "targets/media/Playback.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "targets/files/RegularFile.h"

namespace media {

Playback::Playback(ui::EventLoop& loop, const AudioOutput& output)
    : m_engine(loop, output), m_scanTimer(loop, [this] { ScanTick(); }) {
    // The engine gets the default volume here, so both sides agree before the first SetVolume.
    m_engine.SetVolume(m_volume);
    m_engine.onPlaying = [this] {
        // Only a start still under way becomes Playing. A report that arrives after a pause or
        // during a scan leaves that state as it is.
        if (m_state == PlayState::Transitioning) {
            m_state = PlayState::Playing;
            Changed();
        }
    };
    m_engine.onEnd = [this] { Ended(); };
    m_engine.onError = [this](const std::string& error) { Failed(error); };
}

void Playback::SetPlaylist(std::shared_ptr<const Playlist> playlist) {
    EndScan();
    m_engine.Stop();
    m_playlist = std::move(playlist);
    m_index = 0;
    // The note can become empty again only here, so a skip noted for one playlist does not outlive
    // it.
    m_note = m_playlist && !m_playlist->problem.empty()
                 ? "\"" + m_playlist->name + "\": " + m_playlist->problem
                 : "";
    m_state = m_playlist ? PlayState::Ready : PlayState::Undefined;
    Changed();
}

std::optional<std::size_t> Playback::CurrentIndex() const {
    // m_index is 0 even when there are no items, so this check has to come before it is used as an
    // index.
    if (!m_playlist || m_playlist->tracks.empty()) {
        return std::nullopt;
    }
    return m_index;
}

const Track* Playback::CurrentTrack() const {
    const std::optional<std::size_t> index = CurrentIndex();
    // Points into the current playlist's tracks, so it must not be kept across SetPlaylist.
    return index ? &m_playlist->tracks[*index] : nullptr;
}

void Playback::SetVolume(int volume) {
    const int before = m_volume;
    m_volume = std::clamp(volume, 0, 100);
    m_engine.SetVolume(m_volume);
    // Compares the clamped value: asking for 150 when the volume is already 100 tells nobody.
    if (m_volume != before) {
        Changed();
    }
}

bool Playback::IsMoving() const {
    // Transitioning counts as moving, so Pause and Next also work while an item is still starting.
    return m_state == PlayState::Playing || m_state == PlayState::ScanForward ||
           m_state == PlayState::ScanReverse || m_state == PlayState::Transitioning;
}

void Playback::Play() {
    if (!CurrentIndex()) {
        return;
    }
    switch (m_state) {
        case PlayState::Playing:
        case PlayState::Transitioning:
            return;
        case PlayState::ScanForward:
        case PlayState::ScanReverse:
            // The engine plays on during a scan, so ending the scan is enough and the item keeps
            // its position.
            EndScan();
            m_state = PlayState::Playing;
            Changed();
            return;
        case PlayState::Paused:
            m_engine.Resume();
            m_state = PlayState::Playing;
            Changed();
            return;
        default:
            // Ready, Stopped and MediaEnded come here and start the selected item from its
            // beginning.
            StartAt(m_index, 1);
            return;
    }
}

void Playback::Pause() {
    if (!IsMoving()) {
        return;
    }
    EndScan();
    m_engine.Pause();
    m_state = PlayState::Paused;
    Changed();
}

void Playback::Stop() {
    if (!CurrentIndex() || m_state == PlayState::Stopped) {
        return;
    }
    EndScan();
    m_engine.Stop();
    m_state = PlayState::Stopped;
    Changed();
}

void Playback::PlayAt(std::size_t index) {
    if (m_playlist && index < m_playlist->tracks.size()) {
        StartAt(index, 1);
    }
}

void Playback::Next() {
    const std::optional<std::size_t> index = CurrentIndex();
    // No wrapping round: with three items, Next at index 2 does nothing.
    if (!index || *index + 1 >= m_playlist->tracks.size()) {
        return;
    }
    // A playing or paused item gives way to one that plays; otherwise only the selection moves and
    // the engine is left alone.
    if (IsMoving() || m_state == PlayState::Paused) {
        StartAt(*index + 1, 1);
    } else {
        m_index = *index + 1;
        Changed();
    }
}

void Playback::Previous() {
    const std::optional<std::size_t> index = CurrentIndex();
    if (!index || *index == 0) {
        return;
    }
    if (IsMoving() || m_state == PlayState::Paused) {
        // The step of -1 makes the walk go further back when the previous item is unplayable,
        // instead of returning to the current one.
        StartAt(*index - 1, -1);
    } else {
        m_index = *index - 1;
        Changed();
    }
}

void Playback::FastForward() {
    if (!IsMoving() && m_state != PlayState::Paused) {
        return;
    }
    // A scan is made of seeks on a playing item, so a paused engine has to run again first.
    if (m_state == PlayState::Paused) {
        m_engine.Resume();
    }
    m_rate = kScanRate;
    m_state = PlayState::ScanForward;
    m_scanTimer.Start(kScanTickMs);
    Changed();
}

void Playback::FastReverse() {
    if (!IsMoving() && m_state != PlayState::Paused) {
        return;
    }
    if (m_state == PlayState::Paused) {
        m_engine.Resume();
    }
    m_rate = -kScanRate;
    m_state = PlayState::ScanReverse;
    m_scanTimer.Start(kScanTickMs);
    Changed();
}

std::int64_t Playback::PositionMs() const {
    if (m_state == PlayState::Stopped || m_state == PlayState::Ready ||
        m_state == PlayState::Undefined) {
        return 0;
    }
    return m_engine.PositionMs();
}

std::int64_t Playback::LengthMs() const {
    // When stopped, Next or Previous may have selected an item the engine never opened, so the
    // length comes from the track instead.
    const std::int64_t duration = m_state == PlayState::Stopped ? 0 : m_engine.DurationMs();
    if (duration > 0) {
        return duration;
    }
    const Track* track = CurrentTrack();
    return track != nullptr ? track->lengthMs : 0;
}

void Playback::Seek(std::int64_t positionMs) {
    if (!IsMoving() && m_state != PlayState::Paused) {
        return;
    }
    const std::int64_t length = LengthMs();
    const std::int64_t at = std::max<std::int64_t>(positionMs, 0);
    // With a length of 180000, a request for 200000 goes to 180000 and one for -5 to 0. An unknown
    // length leaves only the lower bound.
    m_engine.Seek(length > 0 ? std::min(at, length) : at);
}

void Playback::StartAt(std::size_t index, int step) {
    // Needs a playlist, which the callers check. A scan never carries over into another item.
    EndScan();
    const auto& tracks = m_playlist->tracks;
    // Unsigned wrap past the first item ends the walk like the last one.
    for (std::size_t i = index; i < tracks.size(); i += static_cast<std::size_t>(step)) {
        const Track& track = tracks[i];
        targetfiles::RegularFile::Opened file;
        // Only tracks without a URI are opened here; the engine then takes over the open
        // descriptor.
        if (track.uri.empty()) {
            file = targetfiles::RegularFile::Open(track.path.string());
            if (!file.fd.IsOpen()) {
                m_note = "Skipped \"" + track.name + "\": " + file.refusal;
                continue;
            }
        }
        // Index and state are set before the engine is called, because Failed names the current
        // track and onPlaying acts only on Transitioning.
        m_index = i;
        m_state = PlayState::Transitioning;
        // A failure reported at once is handled by this loop, not by a
        // nested start, so a long playlist of bad entries cannot nest deep.
        m_starting = true;
        m_failedAtOnce = false;
        if (track.uri.empty()) {
            m_engine.Play(std::move(file.fd));
        } else {
            m_engine.PlayUri(track.uri);
        }
        m_starting = false;
        if (!m_failedAtOnce) {
            Changed();
            return;
        }
    }
    // The walk ran out of items without a start, so the engine is stopped too.
    m_engine.Stop();
    m_state = PlayState::Stopped;
    Changed();
}

void Playback::EndScan() {
    // Leaves m_state alone: the caller sets the state that follows the scan.
    m_scanTimer.Stop();
    m_rate = 1.0;
}

// Scanning moves the position in steps while the item plays on, so it works
// for every format, backwards too.
void Playback::ScanTick() {
    if (m_state == PlayState::ScanForward) {
        const std::int64_t length = m_engine.DurationMs();
        // Every 250 ms this adds 1000 ms to the 250 ms played meanwhile, 1250 in all, which is the
        // fivefold kScanRate.
        const std::int64_t target = m_engine.PositionMs() + kScanTickMs * 4;
        // Near the end no seek is made, so the item plays out and ends in the usual way. An
        // unknown length sets no such limit.
        if (length <= 0 || target < length) {
            m_engine.Seek(target);
        }
    } else if (m_state == PlayState::ScanReverse) {
        // Going back 1500 ms while 250 ms are played gives a net -1250 ms per tick, again five
        // times normal speed.
        const std::int64_t target = m_engine.PositionMs() - kScanTickMs * 6;
        if (target <= 0) {
            // Back at the start: normal playback from there.
            m_engine.Seek(0);
            EndScan();
            m_state = PlayState::Playing;
            Changed();
        } else {
            m_engine.Seek(target);
        }
    }
}

void Playback::Ended() {
    if (!m_playlist) {
        return;
    }
    // The end is told as a state of its own before another item starts.
    m_state = PlayState::MediaEnded;
    Changed();
    if (m_index + 1 < m_playlist->tracks.size()) {
        StartAt(m_index + 1, 1);
    } else {
        EndScan();
        m_engine.Stop();
        m_state = PlayState::Stopped;
        Changed();
    }
}

void Playback::Failed(const std::string& error) {
    const Track* track = CurrentTrack();
    m_note =
        "Could not play \"" + (track != nullptr ? track->name : std::string()) + "\": " + error;
    // During a start only the flag is set and StartAt's loop goes on to the next item. A failure
    // that comes later has no loop to return to and starts the next item itself.
    if (m_starting) {
        m_failedAtOnce = true;
        return;
    }
    if (m_playlist && m_index + 1 < m_playlist->tracks.size()) {
        StartAt(m_index + 1, 1);
    } else {
        EndScan();
        m_state = PlayState::Stopped;
        Changed();
    }
}

int Playback::Subscribe(std::function<void()> listener) {
    // Ids count up, so the map's key order is the order of subscription and an old id does not
    // match a newer listener.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void Playback::Unsubscribe(int id) {
    m_listeners.erase(id);
}

void Playback::Changed() {
    if (onChange) {
        onChange();
    }
    // A listener may subscribe or unsubscribe others while it is told.
    std::vector<int> ids;
    for (const auto& [id, listener] : m_listeners) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        // Looked up again for each id, since an earlier listener may have removed it. One added
        // meanwhile waits for the next change.
        const auto it = m_listeners.find(id);
        if (it != m_listeners.end()) {
            // The copy keeps the function alive if the listener unsubscribes itself while it runs.
            const std::function<void()> listener = it->second;
            listener();
        }
    }
}

}  // namespace media
