#pragma once

#include <cstdint>
#include <memory>

#include "itunes/IITDispatch.h"
#include "itunes/IITSource.h"

namespace itunes {

// The jukebox's sources, by 1-based index.
class IITSourceCollection : public IITDispatch {
public:
    virtual automation::CallStatus get_Count(std::int32_t* count) = 0;  // slot 7
    virtual automation::CallStatus get_Item(std::int32_t index,
                                            std::shared_ptr<IITSource>* source) = 0;  // slot 8
};

}  // namespace itunes
