#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ui/EventLoop.h"
#include "ui/PreviewSource.h"

namespace slideshow {

class SlideShow;

// The previews of the show that the page drives: its slide shown now (the
// build on the screen) and the next slide as it first appears, drawn from
// the show's PDF on the loop's worker as JPEGs of SlidePreview's size. One
// drawing at a time: a preview asked for while one is drawn waits, newer
// ones replacing it, and a drawing the show has moved past meanwhile is
// dropped. A preview goes to the sink only when it differs from the last
// one sent.
class ShowPreviews : public ui::PreviewSource, public std::enable_shared_from_this<ShowPreviews> {
public:
    // The show to preview now, or null.
    using ShowFinder = std::function<std::shared_ptr<const SlideShow>()>;

    ShowPreviews(ui::EventLoop& loop, ShowFinder show);
    ~ShowPreviews() override;
    ShowPreviews(const ShowPreviews&) = delete;
    ShowPreviews& operator=(const ShowPreviews&) = delete;

    void Watch(int width, Sink sink) override;
    void StopWatching() override;

    // The show moved, changed state or size, got its PDF, or ended.
    void Update();

    // The side door: drawings begun so far.
    int Drawings() const { return m_drawings; }

private:
    // What one preview shows: a page of a PDF at a width, for a slide.
    struct Key {
        std::string pdf;
        int page = -1;
        int slide = 0;
        int width = 0;
        bool operator==(const Key&) const = default;
    };
    struct Drawer;  // the worker's open document, kept between drawings

    Key Wanted(Which which) const;
    void Pump();
    void Deliver(Which which, const Key& key, std::vector<std::uint8_t> jpeg);
    // Closes the worker's document once no preview needs it.
    void Release();

    ui::EventLoop& m_loop;
    ShowFinder m_show;
    Sink m_sink;
    int m_width = 0;
    std::array<Key, 2> m_wanted;
    std::array<Key, 2> m_sent;
    std::array<bool, 2> m_hasSent{false, false};
    bool m_drawing = false;
    bool m_drawerOpen = false;
    int m_drawings = 0;
    std::shared_ptr<Drawer> m_drawer;
};

}  // namespace slideshow
