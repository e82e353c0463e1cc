#include "targets/slideshow/PageRenderer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

PageRenderer::PageRenderer(ui::EventLoop& loop, std::string pdfPath, Done done)
    : m_loop(loop), m_path(std::move(pdfPath)), m_done(std::move(done)) {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    m_watch = m_loop.Watch(m_wakeFd, ui::EventLoop::Io::Read, [this] { Deliver(); });
    m_thread = std::thread([this] { Run(); });
}

PageRenderer::~PageRenderer() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    m_loop.Unwatch(m_watch);
    ::close(m_wakeFd);
}

void PageRenderer::Request(std::vector<int> pages, ui::Screen::PixelSize size) {
    {
        const std::lock_guard lock(m_mutex);
        m_wanted = std::move(pages);
        m_size = size;
    }
    m_wake.notify_one();
}

void PageRenderer::Run() {
    std::optional<PdfDocument> document;
    std::string failure;
    bool opened = false;
    for (;;) {
        int page = 0;
        ui::Screen::PixelSize size;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_wanted.empty(); });
            if (m_stop) {
                return;
            }
            page = m_wanted.front();
            m_wanted.erase(m_wanted.begin());
            size = m_size;
        }
        if (!opened) {
            opened = true;
            try {
                document.emplace(m_path);
            } catch (const ReadFailure& error) {
                failure = std::string("the PDF cannot be read: ") + error.what();
            }
        }
        Result result{page, size, nullptr, failure};
        if (document) {
            result.picture = document->Render(page, size);
            if (!result.picture) {
                result.failure = "page " + std::to_string(page + 1) + " of the PDF cannot be drawn";
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            m_finished.push_back(std::move(result));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void PageRenderer::Deliver() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
    std::vector<Result> finished;
    {
        const std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (Result& result : finished) {
        m_done(std::move(result));
    }
}

}  // namespace slideshow
