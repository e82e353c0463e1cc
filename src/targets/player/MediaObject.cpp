/*
 * Answers name and getItemInfo from a single track, found by index in the playlist the object
 * shares. Attribute names are compared without regard to letter case, and author and title can
 * each be asked for under two names.
 */
#include "targets/player/MediaObject.h"

#include <strings.h>

namespace player {

namespace {
constexpr int kGetItemInfo = 761;
constexpr int kName = 764;

bool Same(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}
}  // namespace

using automation::CallKind;
using automation::Variant;

MediaObject::MediaObject(std::shared_ptr<PlayerInstance> instance,
                         std::shared_ptr<const media::Playlist> playlist, std::size_t index)
    : PlayerObject(ObjectType::Media, std::move(instance)),
      m_playlist(std::move(playlist)),
      m_index(index) {}

Variant MediaObject::Answer(MemberCall& call) {
    if (call.Is(kGetItemInfo, CallKind::Method, "getItemInfo", 1)) {
        const std::string& attribute = call.TextArg(0);
        if (Same(attribute, "Author") || Same(attribute, "Artist")) {
            return GetTrack().author;
        }
        if (Same(attribute, "Title") || Same(attribute, "Name")) {
            return GetTrack().name;
        }
        if (Same(attribute, "SourceURL")) {
            // The uri comes first, and the file path stands in only when it is empty: a track with
            // no uri and the path /music/a.ogg reads as /music/a.ogg.
            return GetTrack().uri.empty() ? GetTrack().path.string() : GetTrack().uri;
        }
        // An attribute the item does not have reads as an empty text.
        return std::string();
    }
    if (call.Is(kName, CallKind::PropertyGet, "name")) {
        // The same text as getItemInfo gives for Title or Name.
        return GetTrack().name;
    }
    call.NotFound();
}

}  // namespace player
