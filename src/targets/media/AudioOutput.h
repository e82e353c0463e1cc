#pragma once

#include <string>

namespace media {

// Where the sound goes. The preferred sink is tried first; when it is
// missing or cannot open a device (a machine without sound) the silent
// output takes over on its own, so playback, positions and states go on
// in real time. DESKWAND_SILENT_AUDIO=1 in the environment forces it.
struct AudioOutput {
    std::string preferredSink = "autoaudiosink";
    bool forceSilent = false;

    static AudioOutput FromEnvironment();
};

}  // namespace media
