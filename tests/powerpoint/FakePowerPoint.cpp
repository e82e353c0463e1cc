/*
 * Answers automation calls from in-memory slide data, so the page can be driven with no real
 * application. Objects are built on demand as tables of handlers keyed by DISPID and call kind,
 * and a caller walks from the application through presentations or windows to a view, a slide and
 * its shapes. Running shows live in one shared list: running a presentation appends to it, and
 * leaving a show removes its entry. Handlers that reach this list or the counters hold a plain
 * pointer to the fake, so it must outlive the objects it hands out.
 */
#include "powerpoint/FakePowerPoint.h"

#include <algorithm>

#include "automation/AutomationError.h"

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;
using Args = std::span<const Variant>;

namespace {

// An object whose members are the handlers given to On().
class FakeObject : public automation::Dispatch {
  public:
    using Member = std::function<Variant(Args)>;

    // Registering the same DISPID and kind again replaces the earlier handler. The kind is part of
    // the key because a view uses 2006 both to read and to write its state.
    FakeObject& On(int dispid, CallKind kind, Member member) {
        m_members[{dispid, kind}] = std::move(member);
        return *this;
    }

    Variant Invoke(int dispid, CallKind kind, Args args) override {
        auto it = m_members.find({dispid, kind});
        if (it == m_members.end()) {
            // An unregistered member fails by exception, as a failed call does, so a caller that
            // strays outside the supported set is noticed.
            throw automation::AutomationError("Member not found: " + std::to_string(dispid));
        }
        return it->second(args);
    }

  private:
    std::map<std::pair<int, CallKind>, Member> m_members;
};

const Variant& Arg(Args args, std::size_t i) {
    if (i >= args.size()) {
        throw automation::AutomationError("Argument not optional.");
    }
    return args[i];
}

constexpr auto Get = CallKind::PropertyGet;
constexpr auto Put = CallKind::PropertyPut;
constexpr auto Method = CallKind::Method;

std::shared_ptr<FakeObject> Object() {
    return std::make_shared<FakeObject>();
}

// Each handler owns the object it returns, so the frame and range live as long as the shape. The
// text is copied in.
DispatchRef TextShape(const std::string& text) {
    auto range = Object();
    range->On(0, Get, [text](Args) { return Variant(text); });
    auto frame = Object();
    frame->On(2004, Get, [range](Args) { return Variant(DispatchRef(range)); });
    auto shape = Object();
    shape->On(2014, Get, [](Args) { return Variant(-1); });
    shape->On(121, Get, [frame](Args) { return Variant(DispatchRef(frame)); });
    return shape;
}

// Answers 0 where a text shape answers -1, and has no member 121, so asking it for a frame throws.
DispatchRef PictureShape() {
    auto shape = Object();
    shape->On(2014, Get, [](Args) { return Variant(0); });
    return shape;
}

DispatchRef Shapes(std::vector<DispatchRef> shapes, DispatchRef title) {
    auto object = Object();
    object->On(2, Get,
               [shapes](Args) { return Variant(static_cast<std::int32_t>(shapes.size())); });
    object->On(0, Method, [shapes](Args args) {
        const std::int32_t i = Arg(args, 0).AsInt();
        // Indexes start at 1: with two shapes, 1 and 2 map to elements 0 and 1, while 0 and 3
        // throw. The check must come before the subtraction, since index 0 would become a huge
        // unsigned value.
        if (i < 1 || i > static_cast<std::int32_t>(shapes.size())) {
            throw automation::AutomationError("The index is out of range.");
        }
        return Variant(shapes[static_cast<std::size_t>(i - 1)]);
    });
    object->On(2006, Get, [title](Args) {
        if (title == nullptr) {
            throw automation::AutomationError("This slide has no title.");
        }
        return Variant(title);
    });
    return object;
}

}  // namespace

// Adding a path again replaces its slides for later opens; presentations already open keep the old
// ones through their shared pointer.
void FakePowerPoint::AddFile(const std::string& path, std::vector<fixtures::SlideSpec> slides) {
    m_files[path] = std::make_shared<const std::vector<fixtures::SlideSpec>>(std::move(slides));
}

DispatchRef FakePowerPoint::CreateApplication() {
    auto app = Object();
    app->On(2001, Get, [this](Args) { return Variant(Presentations()); });
    app->On(2006, Get, [this](Args) { return Variant(Windows()); });
    app->On(2021, Method, [this](Args) {
        // Only the flag is set: running shows stay in the list.
        m_quit = true;
        return Variant();
    });
    return app;
}

DispatchRef FakePowerPoint::Presentations() {
    auto object = Object();
    object->On(2004, Method, [this](Args args) {
        // Open(FileName, ReadOnly, Untitled, WithWindow)
        if (args.size() != 4) {
            throw automation::AutomationError("Open takes four arguments.");
        }
        auto it = m_files.find(args[0].AsText());
        if (it == m_files.end()) {
            throw automation::AutomationError(kOpenFailure);
        }
        // Counted after the lookup, so failed opens leave the count unchanged.
        ++m_opened;
        return Variant(Presentation(it->second));
    });
    return object;
}

DispatchRef FakePowerPoint::Presentation(
    std::shared_ptr<const std::vector<fixtures::SlideSpec>> slides) {
    auto count = Object();
    count->On(11, Get,
              [slides](Args) { return Variant(static_cast<std::int32_t>(slides->size())); });
    auto settings = Object();
    settings->On(2008, Method, [this, slides](Args) {
        auto show = std::make_shared<Show>();
        show->slides = slides;
        // Each run adds a separate show at the end, so the oldest one still running is window 1.
        m_shows.push_back(show);
        return Variant(Window(show));
    });
    auto object = Object();
    object->On(2011, Get, [count](Args) { return Variant(DispatchRef(count)); });
    object->On(2015, Get, [settings](Args) { return Variant(DispatchRef(settings)); });
    return object;
}

DispatchRef FakePowerPoint::Windows() {
    auto object = Object();
    object->On(11, Get,
               [this](Args) { return Variant(static_cast<std::int32_t>(m_shows.size())); });
    object->On(0, Method, [this](Args args) {
        const std::int32_t i = Arg(args, 0).AsInt();
        if (i < 1 || i > static_cast<std::int32_t>(m_shows.size())) {
            throw automation::AutomationError("The index is out of range.");
        }
        return Variant(Window(m_shows[static_cast<std::size_t>(i - 1)]));
    });
    return object;
}

// Shares ownership of the show, so a window or view fetched earlier still works after the show has
// left the list.
DispatchRef FakePowerPoint::Window(std::shared_ptr<Show> show) {
    auto object = Object();
    object->On(2003, Get, [this, show](Args) { return Variant(View(show)); });
    object->On(2012, Method, [this](Args) {
        ++m_activations;
        return Variant();
    });
    return object;
}

// Stepping past the last slide changes the state, not the position: at 12 of 12 the state becomes
// 5 and the position stays 12. A further step does nothing.
void FakePowerPoint::Next(Show& show) {
    if (show.state == 5) {
        return;
    }
    if (show.position >= static_cast<int>(show.slides->size())) {
        show.state = 5;
    } else {
        ++show.position;
        show.state = 1;
    }
}

DispatchRef FakePowerPoint::View(std::shared_ptr<Show> show) {
    auto object = Object();
    const int last = static_cast<int>(show->slides->size());
    object->On(2027, Get, [show](Args) { return Variant(show->position); });
    object->On(2006, Get, [show](Args) { return Variant(show->state); });
    object->On(2006, Put, [show](Args args) {
        show->state = Arg(args, 0).AsInt();
        return Variant();
    });
    object->On(2017, Method, [show](Args) {
        show->position = 1;
        show->state = 1;
        return Variant();
    });
    object->On(2018, Method, [show, last](Args) {
        show->position = last;
        show->state = 1;
        return Variant();
    });
    object->On(2019, Method, [show](Args) {
        Next(*show);
        return Variant();
    });
    object->On(2020, Method, [show](Args) {
        // Going back from state 5 returns to the slide the show ended on: 12 in state 5 gives 12
        // in state 1, and only the next call gives 11. Slide 1 stays put.
        if (show->state == 5) {
            show->state = 1;
        } else if (show->position > 1) {
            --show->position;
        }
        return Variant();
    });
    object->On(2025, Method, [this, show](Args) {
        // Removes by pointer identity, so other shows of the same slides remain. Later windows
        // move down one index.
        std::erase(m_shows, show);
        return Variant();
    });
    object->On(2004, Get, [this, show](Args) {
        // The slide is built afresh from the current position on each call, so a slide fetched
        // earlier doesn't follow the show. The deck needs at least one slide, because positions
        // start at 1.
        return Variant(Slide((*show->slides)[static_cast<std::size_t>(show->position - 1)]));
    });
    return object;
}

DispatchRef FakePowerPoint::Slide(const fixtures::SlideSpec& slide) {
    // The title shape is also the first entry in the shape list, so both routes reach the same
    // object. A slide without a title throws when asked for it.
    DispatchRef title = slide.title ? TextShape(*slide.title) : nullptr;
    std::vector<DispatchRef> slideShapes;
    if (title != nullptr) {
        slideShapes.push_back(title);
    }
    if (!slide.body.empty()) {
        slideShapes.push_back(TextShape(slide.body));
    }
    DispatchRef shapes = Shapes(std::move(slideShapes), title);
    DispatchRef notesPage;
    if (slide.hasNotesPage) {
        // A picture comes first, so the first notes text is at index 2 and a reader has to test
        // each shape for text.
        std::vector<DispatchRef> notes{PictureShape()};
        for (const std::string& text : slide.notes) {
            notes.push_back(TextShape(text));
        }
        auto page = Object();
        DispatchRef notesShapes = Shapes(std::move(notes), nullptr);
        page->On(2003, Get, [notesShapes](Args) { return Variant(notesShapes); });
        notesPage = page;
    }
    auto object = Object();
    object->On(2003, Get, [shapes](Args) { return Variant(shapes); });
    // Without a notes page the call still succeeds, but returns a null reference.
    object->On(2022, Get, [notesPage](Args) { return Variant(notesPage); });
    return object;
}

// Changes the show directly, bypassing the automation objects, so a caller learns of it only by
// asking again. With no show running it does nothing.
void FakePowerPoint::PresenterNext() {
    if (!m_shows.empty()) {
        Next(*m_shows.front());
    }
}

void FakePowerPoint::PresenterSetState(int state) {
    if (!m_shows.empty()) {
        m_shows.front()->state = state;
    }
}
