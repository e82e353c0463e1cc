#pragma once

// The ids under which the jukebox publishes its objects and events.
namespace itunes {

inline constexpr const char* kProgId = "iTunesApp";
inline constexpr const char* kClassId = "{DC0C2640-1415-4644-875C-6F4D769839BA}";
inline constexpr const char* kApplicationInterfaceId = "{9DD6680B-3EDC-40DB-A771-E6FE4832E34A}";
inline constexpr const char* kEventsInterfaceId = "{5846EB78-317E-4B6F-B0C3-11EE8C8FEEF2}";
// The page's own sink for those events.
inline constexpr const char* kSinkInterfaceId = "{DD86BE57-582F-41C7-AD82-0522B62C059A}";
inline constexpr const char* kDispatchInterfaceId = "{00020400-0000-0000-C000-000000000046}";
inline constexpr const char* kUnknownInterfaceId = "{00000000-0000-0000-C000-000000000046}";

// The events the page listens to: the playlists changed; the jukebox goes,
// and a new creation gives the one that answers now (no arguments).
inline constexpr int kOnDatabaseChangedEvent = 1;
inline constexpr int kOnQuittingEvent = 8;

// Player states of get_PlayerState.
inline constexpr int kPlayerStopped = 0;
inline constexpr int kPlayerPlaying = 1;
inline constexpr int kPlayerFastForward = 2;
inline constexpr int kPlayerRewind = 3;

// The play/pause/stop state of GetPlayerButtonsState.
inline constexpr int kPlayEnabled = 1;
inline constexpr int kPauseEnabled = 2;

// A 16-bit automation boolean.
inline constexpr short kTrue = -1;
inline constexpr short kFalse = 0;

}  // namespace itunes
