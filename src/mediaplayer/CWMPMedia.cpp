/*
 * Reads a media item's name and attributes.
 */
#include "mediaplayer/CWMPMedia.h"

namespace {

constexpr int kGetItemInfo = 761;
constexpr int kName = 764;

}  // namespace

std::string CWMPMedia::GetItemInfo(const std::string& attribute) const {
    // Call makes no null test of its own before AsText, so it is done here.
    return IsNull() ? std::string() : Call(kGetItemInfo, {attribute}).AsText();
}

std::string CWMPMedia::GetName() const {
    return GetText(kName);
}
