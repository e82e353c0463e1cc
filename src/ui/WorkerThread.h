#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "ui/EventLoop.h"

namespace ui {

// One thread for the loop's background work: the works run there in order;
// each one's done goes back through a descriptor that the loop watches, so
// it runs on the loop's thread between other events. Started at the first
// work; on destruction the work that runs is waited for and the others are
// dropped, with every done not yet run.
class WorkerThread {
public:
    explicit WorkerThread(EventLoop& loop) : m_loop(loop) {}
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Run(std::function<void()> work, std::function<void()> done);

private:
    using Job = std::pair<std::function<void()>, std::function<void()>>;
    void Start();
    void Work();
    void Finished();

    EventLoop& m_loop;
    int m_fd = -1;  // an eventfd: readable while a done waits
    EventLoop::WatchId m_watch = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;                        // under m_mutex
    std::deque<std::function<void()>> m_finished;  // under m_mutex
    bool m_stop = false;                           // under m_mutex
    std::thread m_thread;
};

}  // namespace ui
