#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Desktop.h"
#include "ui/Dialog.h"

namespace slideshow {

// While a presentation is read, between its slides: once the reading has
// taken longer than the delay, a small popup says which file is being
// opened and how far it is, and the windows are painted again now and then,
// so that a large deck never leaves a frozen screen. A quick read shows and
// paints nothing.
class OpeningNotice {
public:
    static constexpr std::int64_t kDefaultDelayMs = 300;
    static constexpr std::int64_t kPaintEveryMs = 50;

    OpeningNotice(ui::Desktop& desktop, std::string fileName, std::int64_t delayMs);
    ~OpeningNotice();
    OpeningNotice(const OpeningNotice&) = delete;
    OpeningNotice& operator=(const OpeningNotice&) = delete;

    // `done` of `total` slides are read.
    void Progress(std::size_t done, std::size_t total);

private:
    ui::Desktop& m_desktop;
    std::string m_fileName;
    std::int64_t m_startMs;
    std::int64_t m_delayMs;
    std::int64_t m_paintedMs = -1;
    std::unique_ptr<ui::Dialog> m_popup;
};

}  // namespace slideshow
