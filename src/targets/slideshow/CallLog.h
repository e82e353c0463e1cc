#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "targets/calls/CallHistory.h"
#include "targets/slideshow/ObjectType.h"

namespace slideshow {

// The program's side door for tests: the latest calls made on its objects
// (with a failure to inject at a chosen call) and the latest files it was
// asked to open.
class CallLog : public targets::CallHistory<ObjectType> {
public:
    static constexpr std::size_t kKeptFiles = 64;

    // The DISPIDs of the kept calls, oldest first.
    std::vector<int> Dispids() const;
    // Forgets the calls and opened files so far; a pending failure stays.
    void Clear();

    void NoteOpened(const std::string& path);
    // The latest paths given to Presentations.Open, readable or not.
    const std::deque<std::string>& OpenedFiles() const { return m_opened; }
    // How many times a file was read and parsed, not taken as it was read.
    void NoteParsed() { ++m_parsed; }
    std::size_t Parsed() const { return m_parsed; }

private:
    std::deque<std::string> m_opened;
    std::size_t m_parsed = 0;
};

}  // namespace slideshow
