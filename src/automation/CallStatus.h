#pragma once

#include <string>
#include <utility>

namespace automation {

// The result of an interface-slot call. Applications reached through
// interface slots (the jukebox) are C++ abstract interfaces whose methods
// are the slots: each returns a CallStatus and hands its results back
// through out-parameters, for example
//
//     virtual CallStatus get_PlayerPosition(std::int32_t* seconds) = 0;
//     virtual CallStatus get_CurrentTrack(std::shared_ptr<ITrack>* track) = 0;
//
// The wrapper makes one such call and passes the status to Check(), which
// turns a failure into AutomationError with the application's description;
// out-parameters are only read after a success.
class CallStatus {
public:
    static CallStatus Ok() { return CallStatus(true, {}); }
    static CallStatus Failed(std::string description) {
        return CallStatus(false, std::move(description));
    }

    bool Succeeded() const { return m_ok; }
    const std::string& Description() const { return m_description; }
    // Throws AutomationError with the description when the call failed.
    void Check() const;

private:
    CallStatus(bool ok, std::string description)
        : m_ok(ok), m_description(std::move(description)) {}

    bool m_ok;
    std::string m_description;
};

}  // namespace automation
