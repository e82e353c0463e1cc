/*
 * Keeps a watcher supplied with pictures of the current and the next slide. Update records in
 * m_wanted what each preview should show, and Pump compares that with m_sent and either delivers
 * at once or starts one background drawing. When a drawing ends, its completion delivers the
 * result if it is still wanted and calls Pump again, so the work goes on until both previews
 * match. The worker touches only the shared Drawer and its own copies, while the remaining state
 * belongs to the loop's side.
 */
#include "targets/slideshow/ShowPreviews.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "targets/slideshow/PageDrawer.h"
#include "targets/slideshow/SlidePreview.h"
#include "targets/slideshow/SlideShow.h"

namespace slideshow {

namespace {

std::size_t IndexOf(ui::PreviewSource::Which which) {
    return which == ui::PreviewSource::Which::Current ? 0 : 1;
}

constexpr ui::PreviewSource::Which kBoth[] = {ui::PreviewSource::Which::Current,
                                              ui::PreviewSource::Which::Next};

}  // namespace

// Touched by one drawing at a time, on the worker.
struct ShowPreviews::Drawer {
    std::string path;
    std::optional<PageDrawer> document;
};

ShowPreviews::ShowPreviews(ui::EventLoop& loop, ShowFinder show)
    : m_loop(loop), m_show(std::move(show)), m_drawer(std::make_shared<Drawer>()) {}

ShowPreviews::~ShowPreviews() = default;

void ShowPreviews::Watch(int width, Sink sink) {
    m_width = std::clamp(width, kMinWidth, kMaxWidth);
    m_sink = std::move(sink);
    // Forgetting what was sent gives a new sink both previews, even when the keys equal those the
    // last sink got.
    m_hasSent = {false, false};
    Update();
}

void ShowPreviews::StopWatching() {
    m_sink = nullptr;
    m_width = 0;
    m_hasSent = {false, false};
    Release();
}

void ShowPreviews::Release() {
    // The flag says that the worker may hold a document; clearing it below keeps repeated calls
    // from queuing more closing jobs.
    if (!m_drawerOpen) {
        return;
    }
    // After any drawing that is under way: the worker runs one at a time.
    m_drawerOpen = false;
    m_loop.RunInBackground([drawer = m_drawer] { drawer->document.reset(); }, [] {});
}

// A key with slide 0 means there is nothing to show. It still goes to the sink once, as a preview
// without data, so that an old picture can be replaced.
ShowPreviews::Key ShowPreviews::Wanted(Which which) const {
    Key none;
    none.width = m_width;
    const std::shared_ptr<const SlideShow> show = m_show ? m_show() : nullptr;
    if (!show || !show->IsOpen() || show->GetState() == SlideShow::Done ||
        show->SlideCount() == 0 || show->Pdf() == nullptr ||
        show->Pdf()->GetStatus() != SlidePdf::Status::Ready) {
        return none;
    }
    if (which == Which::Current) {
        return Key{show->Pdf()->Path(), show->Page(), show->Position(), m_width};
    }
    // Position counts from 1, while FirstPage takes an index from 0. At position 3 of 10,
    // FirstPage(3) is the first page of slide 4; at position 10 there is no next slide.
    if (show->Position() >= show->SlideCount()) {
        return none;
    }
    // The next slide as the audience first sees it: its first build.
    return Key{show->Pdf()->Path(), show->FirstPage(show->Position()), show->Position() + 1,
               m_width};
}

void ShowPreviews::Update() {
    if (!m_sink) {
        return;
    }
    for (const Which which : kBoth) {
        m_wanted[IndexOf(which)] = Wanted(which);
    }
    Pump();
}

void ShowPreviews::Pump() {
    // Tested again on each round, because the sink called by Deliver may have stopped the watching
    // or started a drawing.
    while (m_sink && !m_drawing) {
        std::optional<Which> due;
        for (const Which which : kBoth) {
            const std::size_t i = IndexOf(which);
            // The current slide comes first in kBoth, so it is drawn before the next one when both
            // are due.
            if (!m_hasSent[i] || !(m_sent[i] == m_wanted[i])) {
                due = which;
                break;
            }
        }
        if (!due) {
            // On the last slide only the second key is empty, so the document stays open for the
            // current one.
            if (m_wanted[0].slide == 0 && m_wanted[1].slide == 0) {
                Release();  // no show to draw: its document goes
            }
            return;
        }
        const Which which = *due;
        const Key key = m_wanted[IndexOf(which)];
        if (key.slide == 0) {
            Deliver(which, key, {});
            continue;
        }
        m_drawing = true;
        m_drawerOpen = true;
        ++m_drawings;
        auto jpeg = std::make_shared<std::vector<std::uint8_t>>();
        // The first function captures no this, and the second only a weak pointer, so this object
        // may go away during a drawing.
        m_loop.RunInBackground(
            [drawer = m_drawer, key, jpeg] {
                try {
                    if (drawer->path != key.pdf || !drawer->document) {
                        drawer->document.reset();
                        // Set before the document is opened: if opening throws, the document stays
                        // empty and the next drawing tries again.
                        drawer->path = key.pdf;
                        drawer->document.emplace(key.pdf);
                    }
                    *jpeg = SlidePreview::Draw(*drawer->document, key.page, key.width);
                } catch (const std::exception&) {
                    jpeg->clear();  // the slide goes without its picture
                }
            },
            [weak = weak_from_this(), which, key, jpeg] {
                const std::shared_ptr<ShowPreviews> self = weak.lock();
                if (!self) {
                    return;
                }
                self->m_drawing = false;
                // A drawing the show has moved past is dropped.
                if (self->m_sink && self->m_wanted[IndexOf(which)] == key) {
                    self->Deliver(which, key, std::move(*jpeg));
                }
                // Works from the newest keys. If the show went from page 4 to 5 and 6 during the
                // drawing of 4, page 5 is never drawn.
                self->Pump();
            });
    }
}

void ShowPreviews::Deliver(Which which, const Key& key, std::vector<std::uint8_t> jpeg) {
    const std::size_t i = IndexOf(which);
    // Recorded before the sink runs. Done afterwards, a sink that calls Update would get the same
    // preview again, and one that calls Watch would have its reset undone.
    m_sent[i] = key;
    m_hasSent[i] = true;
    Preview preview;
    preview.which = which;
    preview.slide = key.slide;
    if (!jpeg.empty()) {
        preview.mime = "image/jpeg";
        preview.data = std::move(jpeg);
    }
    // The sink may stop the watching, or watch again.
    const Sink sink = m_sink;
    sink(preview);
}

}  // namespace slideshow
