#pragma once

#include <cstdint>

#include "itunes/IITDispatch.h"

namespace itunes {

// The tracks of a playlist: the page only counts them.
class IITTrackCollection : public IITDispatch {
public:
    virtual automation::CallStatus get_Count(std::int32_t* count) = 0;  // slot 7
};

}  // namespace itunes
