/*
 * Gives each test its own event loop, host, temporary folder, registry and program, and wraps
 * calls by DISPID in short helpers. The constructor registers the program first, because
 * Application() creates its object through that registry. WriteDeck puts a deck in the temporary
 * folder, Open hands its path to the presentations object, and StartShow also runs it and returns
 * the view. Screen goes round the automation calls and asks the program directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/SlideShowProgram.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

// The slide show program on a manual desktop, registered as the page finds
// it, with small helpers to make the page's calls.
class SlideShowTestBase : public testing::Test {
protected:
    using DispatchRef = automation::DispatchRef;
    using Variant = automation::Variant;

    // DISPIDs, as the page calls them.
    static constexpr int kPresentations = 2001, kSlideShowWindows = 2006, kQuit = 2021;
    // A DISPID has meaning only on the object it is called on, so values recur: 2004 is kOpen on
    // the presentations object, kSlide on a view and kTextRange on a text frame.
    static constexpr int kOpen = 2004, kSlides = 2011, kSlideShowSettings = 2015;
    static constexpr int kCount = 11, kItem = 0, kRun = 2008, kView = 2003, kActivate = 2012;
    static constexpr int kPosition = 2027, kState = 2006, kFirst = 2017, kLast = 2018, kNext = 2019,
                         kPrevious = 2020, kExit = 2025, kSlide = 2004;
    static constexpr int kShapes = 2003, kNotesPage = 2022, kTitle = 2006, kShapesCount = 2;
    static constexpr int kHasTextFrame = 2014, kTextFrame = 121, kTextRange = 2004, kText = 0;

    // No converter unless a test names one: the calls are what most tests
    // are about, and a deck is drawn as text then.
    SlideShowTestBase() {
        program.Register(registry);
        UseConverter((folder.Path() / "no-converter").string());
    }

    // Starts from a fresh Settings each time, so a field not set here has its default. The cache
    // limit of 64u << 20 is 67108864 bytes, or 64 MiB.
    void UseConverter(const std::string& converter, std::uintmax_t cacheBytes = 64u << 20) {
        slideshow::PdfExporter::Settings exports;
        exports.converter = converter;
        exports.cacheFolder = folder.File("cache");
        exports.cacheBytes = cacheBytes;
        exports.timeoutMs = 120000;
        program.SetExportSettings(exports);
    }

    static Variant Get(const DispatchRef& object, int dispid) {
        return object->Invoke(dispid, automation::CallKind::PropertyGet, {});
    }
    static DispatchRef GetRef(const DispatchRef& object, int dispid) {
        return Get(object, dispid).AsDispatch();
    }
    static Variant Call(const DispatchRef& object, int dispid, std::vector<Variant> args = {}) {
        return object->Invoke(dispid, automation::CallKind::Method, args);
    }
    static void Put(const DispatchRef& object, int dispid, Variant value) {
        const Variant args[] = {std::move(value)};
        object->Invoke(dispid, automation::CallKind::PropertyPut, args);
    }

    std::string WriteDeck(const std::vector<fixtures::SlideSpec>& slides,
                          const std::string& name = "deck.pptx") {
        const auto path = folder.File(name);
        // The match is exact: deck.ODP, like every name that does not end in .odp, gets the
        // PowerPoint form.
        if (path.extension() == ".odp") {
            fixtures::WriteOdp(path, slides);
        } else {
            fixtures::WritePptx(path, slides);
        }
        return path.string();
    }

    // Created on first use and then kept, so that later helpers talk to the same application
    // object instead of asking the registry for another.
    DispatchRef Application() {
        if (!m_application) {
            m_application = registry.Create(slideshow::SlideShowProgram::kProgId);
        }
        return m_application;
    }

    DispatchRef Open(const std::string& path) {
        return Call(GetRef(Application(), kPresentations), kOpen, {path, 1, 0, 0}).AsDispatch();
    }

    // The page's Start: open, run, and the view of window 1.
    DispatchRef StartShow(const std::vector<fixtures::SlideSpec>& slides,
                          const std::string& name = "deck.pptx") {
        const DispatchRef presentation = Open(WriteDeck(slides, name));
        Call(GetRef(presentation, kSlideShowSettings), kRun);
        return View();
    }

    DispatchRef View() {
        const DispatchRef windows = GetRef(Application(), kSlideShowWindows);
        return GetRef(Call(windows, kItem, {1}).AsDispatch(), kView);
    }

    int WindowCount() { return Get(GetRef(Application(), kSlideShowWindows), kCount).AsInt(); }

    std::string SlideTitle(const DispatchRef& view) {
        const DispatchRef title = GetRef(GetRef(GetRef(view, kSlide), kShapes), kTitle);
        return Get(GetRef(GetRef(title, kTextFrame), kTextRange), kText).AsText();
    }

    // Counts from 0, while View() asks the automation collection for item 1. Null when there is no
    // such show.
    slideshow::SlideShowScreen* Screen(std::size_t index = 0) {
        const auto shows = program.Shows();
        return index < shows.size() ? shows[index]->Screen() : nullptr;
    }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    // Built from loop and host, so it must stay below them; program in turn needs desktop. Members
    // are destroyed in reverse order, which keeps each alive as long as its user.
    ui::Desktop desktop{loop, host};
    fixtures::TempFolder folder;
    automation::ObjectRegistry registry;
    slideshow::SlideShowProgram program{desktop};

private:
    // Last of the members, so this reference is released before the registry and the program go.
    DispatchRef m_application;
};
