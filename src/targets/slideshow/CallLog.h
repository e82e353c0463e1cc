#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "automation/Dispatch.h"
#include "targets/slideshow/ObjectType.h"

namespace slideshow {

// The program's side door for tests: every call made on any of its
// objects, in order, every file it was asked to open, and a failure to
// inject at a chosen call.
class CallLog {
public:
    struct Call {
        ObjectType object;
        int dispid;
        automation::CallKind kind;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Made by each object before it answers; throws the injected failure
    // when this is the chosen call (the call is still logged).
    void Record(ObjectType object, int dispid, automation::CallKind kind);

    std::size_t Total() const { return m_calls.size(); }
    std::size_t CountOf(ObjectType object) const;
    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<int> Dispids() const;
    // "SlideShowWindows 11 get, SlideShowWindows 0 method, ...", for messages.
    std::string Describe() const;
    // Forgets the calls and opened files so far; a pending failure stays.
    void Clear();

    // The n-th call from now (1: the next one) throws AutomationError with
    // the description instead of answering; once.
    void FailAtCall(std::size_t n, std::string description = "Injected failure.");
    bool FailurePending() const { return m_countdown > 0; }

    void NoteOpened(const std::string& path) { m_opened.push_back(path); }
    // Every path given to Presentations.Open, readable or not.
    const std::vector<std::string>& OpenedFiles() const { return m_opened; }

private:
    std::vector<Call> m_calls;
    std::size_t m_countdown = 0;
    std::string m_failure;
    std::vector<std::string> m_opened;
};

}  // namespace slideshow
