#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "pages/CControlPage.h"

// The smallest application page: its polls answer from a script, it counts
// its redraws, and it lets the test set what only pages may set.
class ScriptedPage : public CControlPage {
public:
    enum class Failure { None, Automation, Other };
    struct Poll {
        bool changed = false;
        std::uint32_t word = 0;
        std::string text;
        Failure failure = Failure::None;
    };

    ScriptedPage(IPageOwner& owner);

    void UpdateControls() override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    bool QueryStatus(std::uint32_t& word, std::string& text) override;
    void DescribeStatus(std::uint32_t& word, std::string& text) override;

    void SetClearNotes() { m_bClearNotes = 1; }
    void SetTargetState(std::int32_t key, std::int32_t count, std::int32_t position);
    std::int32_t ItemCount() const { return m_nItemCount; }
    std::int32_t ItemPosition() const { return m_nItemPos; }

    std::deque<Poll> polls;  // an empty script answers "no change"
    int updates = 0;
    std::function<void()> onUpdate;  // runs inside each UpdateControls

private:
    Poll m_current;
};
