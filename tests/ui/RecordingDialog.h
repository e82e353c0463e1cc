#pragma once

#include <vector>

#include "ui/Dialog.h"

// A dialog that records the commands, notifications and system commands it
// receives before handling them the usual way.
class RecordingDialog : public ui::Dialog {
public:
    struct Command {
        int id;
        int code;
        friend bool operator==(const Command&, const Command&) = default;
    };

    using ui::Dialog::Dialog;

    bool OnMessage(const ui::Message& m, ui::LRESULT& result) override {
        if (m.message == ui::WM_COMMAND) {
            commands.push_back(
                {ui::LoWord(m.wParam), static_cast<std::int16_t>(ui::HiWord(m.wParam))});
        } else if (m.message == ui::WM_NOTIFY) {
            commands.push_back({static_cast<int>(m.wParam), static_cast<int>(m.lParam)});
        } else if (m.message == ui::WM_SYSCOMMAND) {
            sysCommands.push_back(m.wParam);
        }
        return ui::Dialog::OnMessage(m, result);
    }

    std::vector<Command> commands;
    std::vector<ui::WPARAM> sysCommands;
};
