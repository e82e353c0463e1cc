#pragma once

#include <cstdint>
#include <memory>

#include "itunes/IITDispatch.h"
#include "itunes/IITPlaylist.h"

namespace itunes {

// The playlists of a source, by 1-based index.
class IITPlaylistCollection : public IITDispatch {
public:
    virtual automation::CallStatus get_Count(std::int32_t* count) = 0;  // slot 7
    virtual automation::CallStatus get_Item(std::int32_t index,
                                            std::shared_ptr<IITPlaylist>* playlist) = 0;  // slot 8
};

}  // namespace itunes
