/*
 * Numbers the object types from 0 and gives each a name as text. CallLog uses the number as an
 * index into its array of counters, so the values must stay without gaps.
 */
#pragma once

namespace player {

// The player's object types, as the call log and the census name them.
enum class ObjectType {
    Player,
    Controls,
    Settings,
    Media,
    Playlist,
    PlaylistCollection,
    PlaylistArray,
    CdromCollection,
    Cdrom,
};

// Must grow with the enum: Cdrom is 8, so 9 counters suffice, but a tenth type would index past
// the array.
constexpr int kObjectTypeCount = 9;

constexpr const char* ObjectTypeName(ObjectType type) {
    switch (type) {
        case ObjectType::Player:
            return "Player";
        case ObjectType::Controls:
            return "Controls";
        case ObjectType::Settings:
            return "Settings";
        case ObjectType::Media:
            return "Media";
        case ObjectType::Playlist:
            return "Playlist";
        case ObjectType::PlaylistCollection:
            return "PlaylistCollection";
        case ObjectType::PlaylistArray:
            return "PlaylistArray";
        case ObjectType::CdromCollection:
            return "CdromCollection";
        case ObjectType::Cdrom:
            return "Cdrom";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "Object";
}

}  // namespace player
