#include "ui/WorkerThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace ui {

WorkerThread::~WorkerThread() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_one();
    m_thread.join();
    m_loop.Unwatch(m_watch);
    ::close(m_fd);
}

void WorkerThread::Start() {
    m_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0) {
        throw std::runtime_error("no descriptor for the background work");
    }
    m_watch = m_loop.Watch(m_fd, EventLoop::Io::Read, [this] { Finished(); });
    m_thread = std::thread([this] { Work(); });
}

void WorkerThread::Run(std::function<void()> work, std::function<void()> done) {
    if (!m_thread.joinable()) {
        Start();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.emplace_back(std::move(work), std::move(done));
    }
    m_wake.notify_one();
}

void WorkerThread::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop) {
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job.first();
        lock.lock();
        m_finished.push_back(std::move(job.second));
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(m_fd, &one, sizeof one);
    }
}

void WorkerThread::Finished() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto n = ::read(m_fd, &count, sizeof count);
    std::deque<std::function<void()>> finished;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        finished.swap(m_finished);
    }
    // A done may start further work, or run a nested loop that comes here.
    for (auto& done : finished) {
        done();
    }
}

}  // namespace ui
