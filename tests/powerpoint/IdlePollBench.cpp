// How much an idle poll of the PowerPoint page costs against the slide show
// program: the tick that runs every 50 ms while the handheld sends nothing.
// A benchmark program, not a test.
#include <benchmark/benchmark.h>

#include "powerpoint/CPowerPointPage.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/SlideShowProgram.h"

namespace {

struct RunningShow {
    RunningShow() {
        // The poll alone: no export beside it.
        slideshow::PdfExporter::Settings exports;
        exports.converter = (folder.Path() / "no-converter").string();
        program.SetExportSettings(exports);
        program.Register(owner.registry);
        page.Create();
        page.ShowWindow(ui::SW_SHOW);
        const auto path = folder.File("deck.pptx");
        fixtures::WritePptx(path, fixtures::NumberedSlides(12));
        page.RefreshStatus();  // "No presentation": Open File becomes usable
        owner.host.QueueOpenFile(path.string());
        page.Item<ui::Button>(resources::IDC_OPENFILE)->Click();
        page.Item<ui::Button>(resources::IDC_START)->Click();
    }

    fixtures::TempFolder folder;
    RecordingOwner owner;
    slideshow::SlideShowProgram program{owner.desktop};
    CPowerPointPage page{&owner, &owner.mainWindow};
};

void IdlePoll(benchmark::State& state) {
    RunningShow show;
    show.program.Calls().Clear();
    for (auto _ : state) {
        show.page.RefreshStatus();
    }
    state.counters["calls_per_poll"] =
        benchmark::Counter(static_cast<double>(show.program.Calls().Total()) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(IdlePoll);

// A poll that finds the next slide: title read, texts built, frames sent.
void PollAfterNext(benchmark::State& state) {
    RunningShow show;
    for (auto _ : state) {
        show.page.OnLinkByte(state.iterations() % 2 == 0 ? 'N' : 'P');
    }
}
BENCHMARK(PollAfterNext);

}  // namespace
