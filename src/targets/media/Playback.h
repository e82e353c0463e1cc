#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "targets/media/AudioEngine.h"
#include "targets/media/IntervalTimer.h"
#include "targets/media/PlayState.h"
#include "targets/media/Playlist.h"

namespace media {

// Playing one playlist: the current item, transport, scanning, volume and
// what could not be played. At the end of an item the next one plays; an
// item whose file is missing or cannot be played is skipped and noted.
class Playback {
public:
    static constexpr double kScanRate = 5.0;
    static constexpr int kScanTickMs = 250;
    static constexpr int kDefaultVolume = 50;

    Playback(ui::EventLoop& loop, const AudioOutput& output);

    // Makes the playlist current (stopped, at its first item); null clears it.
    void SetPlaylist(std::shared_ptr<const Playlist> playlist);
    const std::shared_ptr<const Playlist>& CurrentPlaylist() const { return m_playlist; }
    // The current item's index, or nothing without items.
    std::optional<std::size_t> CurrentIndex() const;
    const Track* CurrentTrack() const;

    PlayState State() const { return m_state; }
    double Rate() const { return m_rate; }
    int Volume() const { return m_volume; }
    // Clamped to 0..100.
    void SetVolume(int volume);

    void Play();
    void Pause();
    void Stop();
    void Next();
    void Previous();
    void FastForward();
    void FastReverse();
    // Plays that item of the current playlist (or the next playable one).
    void PlayAt(std::size_t index);

    std::int64_t PositionMs() const;
    std::int64_t LengthMs() const;
    // To that place of the current item while it plays or is paused, within
    // its length; nothing otherwise.
    void Seek(std::int64_t positionMs);
    // The last thing that could not be played, for the view; empty when none.
    const std::string& Note() const { return m_note; }
    bool IsSilent() const { return m_engine.IsSilent(); }

    // Called after every change of state, item, volume or note: first the
    // owner's onChange, then each subscriber's in subscription order.
    std::function<void()> onChange;
    int Subscribe(std::function<void()> listener);
    void Unsubscribe(int id);

private:
    bool IsMoving() const;
    // Plays the first playable item from `index` on, in `step` direction.
    void StartAt(std::size_t index, int step);
    void EndScan();
    void ScanTick();
    void Ended();
    void Failed(const std::string& error);
    void Changed();

    AudioEngine m_engine;
    IntervalTimer m_scanTimer;
    std::shared_ptr<const Playlist> m_playlist;
    std::size_t m_index = 0;
    PlayState m_state = PlayState::Undefined;
    double m_rate = 1.0;
    int m_volume = kDefaultVolume;
    std::string m_note;
    bool m_starting = false;
    bool m_failedAtOnce = false;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 1;
};

}  // namespace media
