// The page's Start on a deck of 5 000 slides, again and again as a user
// starts the same show over: open the presentation, count its slides, run
// the show, and end it. The first start reads the file; the figure for the
// starts after it stands beside that one. Prints the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/SlideShowProgram.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

namespace {

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;
using Clock = std::chrono::steady_clock;

constexpr int kPresentations = 2001, kOpen = 2004, kSlides = 2011, kSlideShowSettings = 2015;
constexpr int kRun = 2008, kSlideShowWindows = 2006, kItem = 0, kView = 2003, kExit = 2025;
constexpr int kCount = 11;

DispatchRef GetRef(const DispatchRef& object, int dispid) {
    return object->Invoke(dispid, CallKind::PropertyGet, {}).AsDispatch();
}

Variant Call(const DispatchRef& object, int dispid, std::vector<Variant> args = {}) {
    return object->Invoke(dispid, CallKind::Method, args);
}

}  // namespace

int main() {
    constexpr int kSlideCount = 5000;
    constexpr int kStarts = 50;
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop(loop, host);
    fixtures::TempFolder folder;
    const auto path = folder.File("deck.pptx");
    fixtures::WritePptx(path, fixtures::NumberedSlides(kSlideCount));
    slideshow::SlideShowProgram program(desktop);
    const DispatchRef application = program.CreateApplication();

    std::vector<double> times;
    for (int i = 0; i <= kStarts; ++i) {
        const auto start = Clock::now();
        {
            const DispatchRef presentation =
                Call(GetRef(application, kPresentations), kOpen, {path.string(), 1, 0, 0})
                    .AsDispatch();
            GetRef(presentation, kSlides)->Invoke(kCount, CallKind::PropertyGet, {});
            Call(GetRef(presentation, kSlideShowSettings), kRun);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const DispatchRef windows = GetRef(application, kSlideShowWindows);
        Call(GetRef(Call(windows, kItem, {1}).AsDispatch(), kView), kExit);
    }
    const double first = times.front();
    std::vector<double> later(times.begin() + 1, times.end());
    std::sort(later.begin(), later.end());
    std::printf("%d slides: the first start %.2f ms (reads the file)\n", kSlideCount, first);
    std::printf("starts after the first: median %.2f ms  p99 %.2f ms  max %.2f ms  (%d starts)\n",
                later[later.size() / 2], later[std::min(later.size() - 1, later.size() * 99 / 100)],
                later.back(), kStarts);
    return 0;
}
