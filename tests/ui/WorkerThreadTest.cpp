#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ui/ManualEventLoop.h"
#include "ui/WorkerThread.h"

namespace {

// The works run on the worker, one after the other; each done runs on the
// loop's thread, in order, only when the loop gets to it.
TEST(WorkerThreadTest, WorksRunOffTheLoopAndTheirDonesOnIt) {
    ui::ManualEventLoop loop;
    ui::WorkerThread worker(loop);
    const std::thread::id here = std::this_thread::get_id();
    std::vector<std::thread::id> workedOn(3);
    std::vector<int> done;
    for (int i = 0; i < 3; ++i) {
        worker.Run([&, i] { workedOn[static_cast<std::size_t>(i)] = std::this_thread::get_id(); },
                   [&, i] {
                       EXPECT_EQ(std::this_thread::get_id(), here) << "done " << i;
                       done.push_back(i);
                   });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        loop.PollIo(10);
    }
    ASSERT_EQ(done, (std::vector<int>{0, 1, 2})) << "the dones, within 10 s";
    for (const std::thread::id& id : workedOn) {
        EXPECT_NE(id, here) << "a work ran on the loop's thread";
    }
}

// A worker that goes while its works wait drops them and their dones, and
// leaves nothing watched.
TEST(WorkerThreadTest, WhatWaitsWhenItGoesIsDropped) {
    ui::ManualEventLoop loop;
    bool doneRan = false;
    {
        ui::WorkerThread worker(loop);
        worker.Run([] {}, [&] { doneRan = true; });
        worker.Run([] {}, [&] { doneRan = true; });
        EXPECT_EQ(loop.WatchCount(), 1);
    }
    loop.PollIo(0);
    EXPECT_FALSE(doneRan);
    EXPECT_EQ(loop.WatchCount(), 0);
}

}  // namespace
