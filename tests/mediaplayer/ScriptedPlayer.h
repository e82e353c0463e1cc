#pragma once

#include <set>
#include <string>
#include <vector>

#include "automation/ConnectionPoint.h"
#include "automation/Dispatch.h"
#include "automation/HostedControl.h"

// A player of a few lines for what the real one cannot show: it has a
// current playlist "Mix" of one item and no current item unless given one,
// plays, answers every availability question with yes, keeps the volume it
// is given without bounds, and records each call with its arguments. One
// object stands for every object of the model.
class ScriptedPlayer : public automation::Dispatch,
                       public automation::HostedControl,
                       public std::enable_shared_from_this<ScriptedPlayer> {
public:
    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) override;
    std::unique_ptr<ui::Window> CreateView(ui::Window& parent, int id,
                                           const ui::Rect& rect) override;
    automation::EventSource& Events() override { return m_events; }

    // "dispid kind(args)" of each call, for example "107 put(103)".
    std::vector<std::string> calls;
    // Members that fail with "Scripted failure." instead of answering.
    std::set<int> failing;
    std::int32_t volume = 50;
    bool hasItem = false;

private:
    automation::ConnectionPoint m_events;
};
