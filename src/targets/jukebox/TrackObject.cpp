/*
 * Reads a track's name and artist from the kept playlist once Enter lets the call through; on
 * failure the output is left as it was.
 */
#include "targets/jukebox/TrackObject.h"

namespace jukebox {

namespace {

// Empty text becomes nullopt, so a missing value differs from a present one.
std::optional<std::string> Text(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

automation::CallStatus TrackObject::get_Name(std::optional<std::string>* name) {
    automation::CallStatus status = Enter("Track.get_Name");
    if (status.Succeeded()) {
        *name = Text(GetTrack().name);
    }
    return status;
}

automation::CallStatus TrackObject::get_Artist(std::optional<std::string>* artist) {
    automation::CallStatus status = Enter("Track.get_Artist");
    if (status.Succeeded()) {
        *artist = Text(GetTrack().author);
    }
    return status;
}

}  // namespace jukebox
