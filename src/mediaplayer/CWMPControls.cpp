/*
 * Sends each transport operation to the player as one method call and keeps no result, so its
 * effect shows only in the player's state.
 */
#include "mediaplayer/CWMPControls.h"

namespace {

constexpr int kPlay = 51;
constexpr int kStop = 52;
constexpr int kPause = 53;
constexpr int kFastForward = 54;
constexpr int kFastReverse = 55;
constexpr int kNext = 58;
constexpr int kPrevious = 59;
constexpr int kIsAvailable = 62;

}  // namespace

void CWMPControls::Play() const {
    Call(kPlay);
}

void CWMPControls::Stop() const {
    Call(kStop);
}

void CWMPControls::Pause() const {
    Call(kPause);
}

void CWMPControls::FastForward() const {
    Call(kFastForward);
}

void CWMPControls::FastReverse() const {
    Call(kFastReverse);
}

void CWMPControls::Next() const {
    Call(kNext);
}

void CWMPControls::Previous() const {
    Call(kPrevious);
}

// A property that takes an argument, hence GetBool; false without an object.
bool CWMPControls::IsAvailable(const std::string& operation) const {
    return GetBool(kIsAvailable, operation);
}
