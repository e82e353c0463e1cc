#pragma once

#include <memory>
#include <optional>
#include <string>

#include "itunes/IITDispatch.h"
#include "itunes/IITPlaylistCollection.h"

namespace itunes {

// Where playlists come from: the library, a further music folder, a device.
class IITSource : public IITDispatch {
public:
    virtual automation::CallStatus get_Name(std::optional<std::string>* name) = 0;  // slot 8
    virtual automation::CallStatus get_Playlists(
        std::shared_ptr<IITPlaylistCollection>* playlists) = 0;  // slot 18
};

}  // namespace itunes
