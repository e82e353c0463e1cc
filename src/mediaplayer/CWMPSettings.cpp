/*
 * Maps each setting to a dispatch id and passes it to the inherited typed getters or Put. The
 * setters are const because they change the player, not this wrapper.
 */
#include "mediaplayer/CWMPSettings.h"

namespace {

constexpr int kAutoStart = 101;
constexpr int kRate = 106;
constexpr int kVolume = 107;
constexpr int kIsAvailable = 113;

}  // namespace

void CWMPSettings::SetAutoStart(bool autoStart) const {
    Put(kAutoStart, autoStart);
}

double CWMPSettings::GetRate() const {
    return GetReal(kRate);
}

std::int32_t CWMPSettings::GetVolume() const {
    return GetInt(kVolume);
}

void CWMPSettings::SetVolume(std::int32_t volume) const {
    Put(kVolume, volume);
}

bool CWMPSettings::IsAvailable(const std::string& setting) const {
    return GetBool(kIsAvailable, setting);
}
