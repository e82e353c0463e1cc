/*
 * Shows how far the opening of a file has come. The constructor notes the start time, and each
 * Progress call measures the loop's clock against it: too early, it does nothing; later it makes
 * the popup once and then updates its text at a limited rate. The destructor takes the popup down.
 */
#include "targets/slideshow/OpeningNotice.h"

namespace slideshow {

namespace {

namespace ds = resources::ds;

constexpr int kTextId = 100;
constexpr resources::ControlTemplate kControls[] = {
    {kTextId, resources::ControlKind::Static, "", 7, 7, 200, 8},
};
constexpr resources::DialogTemplate kTemplate = {0,
                                                 "Slide Show",
                                                 "MS Sans Serif",
                                                 8,
                                                 0,
                                                 0,
                                                 214,
                                                 22,
                                                 ds::Popup | ds::Visible | ds::CenterScreen,
                                                 kControls};

}  // namespace

OpeningNotice::OpeningNotice(ui::Desktop& desktop, std::string fileName, std::int64_t delayMs)
    : m_desktop(desktop),
      m_fileName(std::move(fileName)),
      m_startMs(desktop.Loop().NowMs()),
      m_delayMs(delayMs) {}

OpeningNotice::~OpeningNotice() {
    // Null when no Progress call came after the delay.
    if (m_popup) {
        m_popup->DestroyWindow();
    }
}

void OpeningNotice::Progress(std::size_t done, std::size_t total) {
    const std::int64_t now = m_desktop.Loop().NowMs();
    if (now - m_startMs < m_delayMs) {
        return;
    }
    // m_paintedMs is -1 until the first paint, which therefore isn't held back. After a paint at
    // 320 ms, calls before 370 ms return here, so the text may skip slides.
    if (m_paintedMs >= 0 && now - m_paintedMs < kPaintEveryMs) {
        return;
    }
    if (!m_popup) {
        m_popup = std::make_unique<ui::Dialog>(kTemplate, m_desktop);
        m_popup->Create();
    }
    m_popup->SetDlgItemText(kTextId, "Opening " + m_fileName + ": slide " + std::to_string(done) +
                                         " of " + std::to_string(total) + "...");
    m_paintedMs = now;
    // Painted at once, since the caller goes on reading when this returns.
    m_desktop.GetHost().FlushPaint();
}

}  // namespace slideshow
