#pragma once

#include <cstdint>

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPSlide.h"

// The view of a slide show window: where the show is and what it shows.
class CPPSlideShowView : public CPPObject {
public:
    // The view states (PowerPoint's PpSlideShowState).
    enum State : std::int32_t {
        ppSlideShowRunning = 1,
        ppSlideShowPaused = 2,
        ppSlideShowBlackScreen = 3,
        ppSlideShowWhiteScreen = 4,
        ppSlideShowDone = 5,
    };

    using CPPObject::CPPObject;

    // The shown slide's place in the show, counted from 1.
    std::int32_t GetCurrentShowPosition() const;
    // One of the states above.
    std::int32_t GetState() const;
    void SetState(std::int32_t state) const;
    void First() const;
    void Last() const;
    // Past the last slide the state becomes Done.
    void Next() const;
    void Previous() const;
    // Ends the show; its window leaves the slide show windows.
    void Exit() const;
    CPPSlide GetSlide() const;
};
