/*
 * Counts the drives and wraps one by index.
 */
#include "mediaplayer/CWMPCdromCollection.h"

namespace {

constexpr int kCount = 301;
constexpr int kItem = 302;

}  // namespace

std::int32_t CWMPCdromCollection::GetCount() const {
    return GetInt(kCount);
}

// Indexes run from 0 to GetCount() - 1.
CWMPCdrom CWMPCdromCollection::Item(std::int32_t index) const {
    return CWMPCdrom(Call(kItem, {index}).AsDispatch());
}
