#pragma once

#include <optional>
#include <string>

#include "itunes/IITDispatch.h"

namespace itunes {

// A track. Texts are UTF-8; none where the track has no such text.
class IITTrack : public IITDispatch {
public:
    virtual automation::CallStatus get_Name(std::optional<std::string>* name) = 0;      // slot 8
    virtual automation::CallStatus get_Artist(std::optional<std::string>* artist) = 0;  // slot 22
};

}  // namespace itunes
