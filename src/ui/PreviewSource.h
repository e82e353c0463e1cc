#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// Pictures of the slide show that runs now, for a remote that shows them
// beside its notes: the slide shown and the one after it, drawn at the
// remote's width. The slide show program offers it; a link watches it.
class PreviewSource {
public:
    // The widths a preview is drawn at, in device pixels.
    static constexpr int kMinWidth = 64;
    static constexpr int kMaxWidth = 2048;

    enum class Which { Current, Next };
    struct Preview {
        Which which = Which::Current;
        // From 1; 0: there is none (no show with pictures, its end, or no
        // slide after the last).
        int slide = 0;
        std::string mime;  // of the data; empty with no data
        // Empty when there is no slide or it cannot be drawn.
        std::vector<std::uint8_t> data;
    };
    // Runs on the loop's thread, once for each preview that changed.
    using Sink = std::function<void(const Preview&)>;

    virtual ~PreviewSource() = default;

    // From now on the previews at that width (within kMinWidth and
    // kMaxWidth) go to the sink: both at once, then each one as it changes.
    // Watching again with another width draws both again.
    virtual void Watch(int width, Sink sink) = 0;
    virtual void StopWatching() = 0;
};

}  // namespace ui
