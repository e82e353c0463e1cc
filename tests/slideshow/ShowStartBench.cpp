// The page's Start on a deck of 5 000 slides, again and again as a user
// starts the same show over: open the presentation, count its slides, run
// the show, and end it. The first start reads the file; the figures for the
// starts after it (while its PDF is exported, and once the PDF is cached)
// stand beside that one. Prints the figures.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "support/PdfFixture.h"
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

namespace {

// A stand-in converter that hands over `pdf`, so the figures are the
// program's and not LibreOffice's.
std::string Converter(const fixtures::TempFolder& folder, const std::filesystem::path& pdf) {
    const auto path = folder.File("converter");
    std::ofstream(path) << "#!/bin/sh\n"
                           "while [ $# -gt 0 ]; do\n"
                           "  case \"$1\" in --outdir) out=\"$2\"; shift;; esac; shift\n"
                           "done\n"
                           "mkdir -p \"$out\" && cp '"
                        << pdf.string() << "' \"$out/deck.pdf\"\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
}

void PrintLater(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %.2f ms  p99 %.2f ms  max %.2f ms  (%zu starts)\n", name,
                times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)],
                times.back(), times.size());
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
    const auto pdf = folder.File("made.pdf");
    fixtures::WritePdf(pdf, std::vector<fixtures::PdfPageSpec>(kSlideCount));
    slideshow::SlideShowProgram program(desktop);
    slideshow::PdfExporter::Settings exports;
    exports.converter = Converter(folder, pdf);
    exports.cacheFolder = folder.File("cache");
    program.SetExportSettings(exports);
    const DispatchRef application = program.CreateApplication();

    const auto start = [&] {
        const auto begin = Clock::now();
        {
            const DispatchRef presentation =
                Call(GetRef(application, kPresentations), kOpen, {path.string(), 1, 0, 0})
                    .AsDispatch();
            GetRef(presentation, kSlides)->Invoke(kCount, CallKind::PropertyGet, {});
            Call(GetRef(presentation, kSlideShowSettings), kRun);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        const DispatchRef windows = GetRef(application, kSlideShowWindows);
        Call(GetRef(Call(windows, kItem, {1}).AsDispatch(), kView), kExit);
        return ms;
    };
    const double first = start();
    std::vector<double> exporting;
    for (int i = 0; i < kStarts; ++i) {
        exporting.push_back(start());
    }
    if (!loop.RunUntil([&] { return !program.Exporter()->Busy(); }, 120000)) {
        std::printf("the export did not end\n");
        return 1;
    }
    std::vector<double> cached;
    for (int i = 0; i < kStarts; ++i) {
        cached.push_back(start());
    }
    std::printf("%d slides: the first start %.2f ms (reads the file)\n", kSlideCount, first);
    PrintLater("starts after it, while the PDF is exported", exporting);
    PrintLater("starts after it, the PDF in the cache", cached);
    return 0;
}
