#include "support/PipeSwap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

namespace fixtures {

namespace {

// Points the link at target in one step, so the name always exists.
void Repoint(const std::filesystem::path& link, const std::filesystem::path& target) {
    const std::filesystem::path next = link.string() + ".next";
    std::error_code ignored;
    std::filesystem::remove(next, ignored);
    std::filesystem::create_symlink(target, next, ignored);
    std::rename(next.c_str(), link.c_str());
}

}  // namespace

PipeSwap::PipeSwap(const std::filesystem::path& name, const std::string& contents)
    : m_name(name), m_file(name.string() + ".file"), m_pipe(name.string() + ".pipe") {
    std::ofstream(m_file, std::ios::binary) << contents;
    ::mkfifo(m_pipe.c_str(), 0600);
    Repoint(m_name, m_file);
}

bool PipeSwap::NeverBlocks(const std::function<void()>& attempt, int times) {
    std::atomic<bool> swapping{true};
    std::thread swapper([&] {
        while (swapping) {
            Repoint(m_name, m_pipe);
            Repoint(m_name, m_file);
        }
    });
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread reader([&] {
        for (int i = 0; i < times; ++i) {
            attempt();
        }
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    bool inTime = false;
    {
        std::unique_lock lock(mutex);
        // Far more than the attempts take unless one of them hangs.
        inTime = ended.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
    }
    swapping = false;
    swapper.join();
    // Release a reader blocked in the open of the pipe: a writer that comes
    // and goes lets its open return and its read end.
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) {
                break;
            }
        }
        const int writer = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    reader.join();
    return inTime;
}

}  // namespace fixtures
