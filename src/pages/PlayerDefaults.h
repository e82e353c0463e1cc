#pragma once

#include "link/Frame.h"
#include "pages/ActionList.h"
#include "resources/ResourceIds.h"

// What the two music player pages share from their construction: the
// capability word, the built-in key map and the action list.
namespace player {

constexpr std::uint32_t kCapabilities = 0x7FF;

constexpr wire::KeyMap kKeyMap = {'+', '-', 'F', 'L', 'S', '+', '-', 'S', 'S', 'F', 'L', 0};

constexpr ActionDef kActions[] = {
    {'S', resources::IDS_ACTION_STARTPAUSE}, {'N', resources::IDS_ACTION_FASTFORWARD},
    {'P', resources::IDS_ACTION_REWIND},     {'F', resources::IDS_ACTION_PREVIOUS},
    {'L', resources::IDS_ACTION_NEXT},       {'E', resources::IDS_ACTION_STOP},
    {'+', resources::IDS_ACTION_VOLUMEUP},   {'-', resources::IDS_ACTION_VOLUMEDOWN},
};

}  // namespace player
