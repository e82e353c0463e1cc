/*
 * Runs a worker thread that takes wanted pages from a shared queue, draws them and queues the
 * results, then writes an eventfd so the event loop calls Deliver and the callback runs there. The
 * mutex guards both queues, the size and the stop flag; drawing and callbacks happen outside it.
 */
#include "targets/slideshow/PageRenderer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "targets/slideshow/PageDrawer.h"
#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

PageRenderer::Shared::Shared(std::string pdfPath) : path(std::move(pdfPath)) {
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

PageRenderer::Shared::~Shared() {
    ::close(wakeFd);
}

PageRenderer::PageRenderer(ui::EventLoop& loop, std::string pdfPath, Done done)
    : m_loop(loop),
      m_done(std::move(done)),
      m_shared(std::make_shared<Shared>(std::move(pdfPath))) {
    m_watch = m_loop.Watch(m_shared->wakeFd, ui::EventLoop::Io::Read, [this] { Deliver(); });
    m_thread = std::thread([shared = m_shared] { Run(shared); });
}

// Unwatching comes first so no delivery starts during teardown. The flag is set under the mutex,
// or the worker could test it, miss the change and sleep through the notification, leaving join
// waiting.
PageRenderer::~PageRenderer() {
    m_loop.Unwatch(m_watch);
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_one();
    m_thread.join();
}

void PageRenderer::Request(std::vector<int> pages, ui::Screen::PixelSize size) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->wanted = std::move(pages);
        m_shared->size = size;
    }
    m_shared->wake.notify_one();
}

void PageRenderer::Run(const std::shared_ptr<Shared>& shared) {
    std::optional<PageDrawer> document;
    std::string failure;
    bool opened = false;
    for (;;) {
        int page = 0;
        ui::Screen::PixelSize size;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->wanted.empty(); });
            if (shared->stop) {
                return;
            }
            page = shared->wanted.front();
            shared->wanted.erase(shared->wanted.begin());
            size = shared->size;
        }
        // The document is opened at the first page, once: if that fails, the kept reason answers
        // each later page too.
        if (!opened) {
            opened = true;
            try {
                document.emplace(shared->path);
            } catch (const ReadFailure& error) {
                failure = std::string("the PDF cannot be read: ") + error.what();
            }
        }
        // Carries the size it is drawn for, since Request may replace the shared size meanwhile.
        Result result{page, size, nullptr, failure};
        if (document) {
            result.picture = document->Render(page, size);
            if (!result.picture) {
                result.failure = "page " + std::to_string(page + 1) + " of the PDF cannot be drawn";
            }
        }
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->stop) {
                return;
            }
            shared->finished.push_back(std::move(result));
        }
        // Written after the result is queued, so the wake-up finds it. Writes add up in the
        // counter: three results before one read give 3, and Deliver takes all three together.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(shared->wakeFd, &one, sizeof one);
    }
}

void PageRenderer::Deliver() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_shared->wakeFd, &count, sizeof count);
    std::vector<Result> finished;
    {
        const std::lock_guard lock(m_shared->mutex);
        // Swapped out so the callbacks run unlocked; one that calls Request would otherwise
        // deadlock on the mutex.
        finished.swap(m_shared->finished);
    }
    for (Result& result : finished) {
        m_done(std::move(result));
    }
}

}  // namespace slideshow
