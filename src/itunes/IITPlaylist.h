#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "itunes/IITDispatch.h"
#include "itunes/IITTrackCollection.h"

namespace itunes {

// A playlist of a source; its source id and playlist id name it for good.
class IITPlaylist : public IITDispatch {
public:
    virtual automation::CallStatus GetITObjectIDs(std::int32_t* sourceId, std::int32_t* playlistId,
                                                  std::int32_t* trackId,
                                                  std::int32_t* databaseId) = 0;    // slot 7
    virtual automation::CallStatus get_Name(std::optional<std::string>* name) = 0;  // slot 8
    virtual automation::CallStatus get_Tracks(
        std::shared_ptr<IITTrackCollection>* tracks) = 0;  // slot 29
};

}  // namespace itunes
