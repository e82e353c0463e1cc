#pragma once

#include <functional>
#include <map>
#include <vector>

#include "targets/media/CdDrive.h"

namespace media {

// The optical drives of the machine, behind a seam: the kernel's drives in
// the program, a drive the test loads and empties in tests. Listeners hear
// the index of a drive whose disc came or went.
class CdDrives {
public:
    using Listener = std::function<void(int drive)>;

    virtual ~CdDrives() = default;

    virtual std::vector<CdDrive> Drives() = 0;

    int Subscribe(Listener listener);
    void Unsubscribe(int id);

protected:
    void NotifyChange(int drive);

private:
    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
};

}  // namespace media
