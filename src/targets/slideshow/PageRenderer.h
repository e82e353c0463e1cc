#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/EventLoop.h"
#include "ui/Screen.h"

namespace slideshow {

// Draws pages of one PDF on a thread of its own, so that neither a large
// page nor a hostile one holds up the user-interface thread. It opens its
// own copy of the document, touches nothing else, and hands each finished
// picture to the event loop through a descriptor the loop watches; `done`
// then runs on the loop's thread. A null picture: the page cannot be drawn,
// for the reason given. `done` must not destroy the renderer.
class PageRenderer {
public:
    struct Result {
        int page = 0;
        ui::Screen::PixelSize size;
        std::shared_ptr<const ui::ScreenPicture> picture;
        std::string failure;
    };
    using Done = std::function<void(Result)>;

    PageRenderer(ui::EventLoop& loop, std::string pdfPath, Done done);
    // Waits for the page being drawn, if any; nothing is delivered after.
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // The pages wanted now, the most urgent first; replaces what was asked
    // before and not yet begun.
    void Request(std::vector<int> pages, ui::Screen::PixelSize size);

private:
    void Run();
    void Deliver();

    ui::EventLoop& m_loop;
    std::string m_path;
    Done m_done;
    int m_wakeFd = -1;
    ui::EventLoop::WatchId m_watch = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<int> m_wanted;
    ui::Screen::PixelSize m_size;
    std::vector<Result> m_finished;
    bool m_stop = false;
    std::thread m_thread;  // last: started once the rest is in place
};

}  // namespace slideshow
