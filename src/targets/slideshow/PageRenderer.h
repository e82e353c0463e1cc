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
        std::shared_ptr<const ui::Image> picture;
        std::string failure;
    };
    using Done = std::function<void(Result)>;

    PageRenderer(ui::EventLoop& loop, std::string pdfPath, Done done);
    // Nothing is delivered after. Waits for the page being drawn, if any
    // (Poppler cannot be interrupted), but not for the pages asked for next.
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // The pages wanted now, the most urgent first; replaces what was asked
    // before and not yet begun.
    void Request(std::vector<int> pages, ui::Screen::PixelSize size);

private:
    // What the thread and the loop share.
    struct Shared {
        explicit Shared(std::string pdfPath);
        ~Shared();
        std::string path;
        int wakeFd = -1;
        std::mutex mutex;
        std::condition_variable wake;
        std::vector<int> wanted;
        ui::Screen::PixelSize size;
        std::vector<Result> finished;
        bool stop = false;
    };

    static void Run(const std::shared_ptr<Shared>& shared);
    void Deliver();

    ui::EventLoop& m_loop;
    Done m_done;
    std::shared_ptr<Shared> m_shared;
    ui::EventLoop::WatchId m_watch = 0;
    std::thread m_thread;
};

}  // namespace slideshow
