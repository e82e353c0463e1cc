#pragma once

namespace media {

// Where playback is. The values are the media player control's own play
// state numbers; the jukebox maps them to its own.
enum class PlayState {
    Undefined = 0,
    Stopped = 1,
    Paused = 2,
    Playing = 3,
    ScanForward = 4,
    ScanReverse = 5,
    MediaEnded = 8,
    Transitioning = 9,
    Ready = 10,
};

}  // namespace media
