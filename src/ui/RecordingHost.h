#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Host.h"

namespace ui {

// The host of the logic tests: it records what the program shows and
// answers the modal boxes from what the test queued.
class RecordingHost : public Host {
public:
    struct FileDialog {
        std::string filter;
        std::string defaultExtension;
    };

    void WindowCreated(Window&) override { ++created; }
    void WindowDestroyed(Window&) override { ++destroyed; }
    void WindowChanged(Window&, Change) override { ++changes; }

    void MessageBox(Window* owner, const std::string& text) override;
    bool AskYesNo(Window* owner, const std::string& text) override;
    std::optional<std::string> GetOpenFileName(Window* owner, const std::string& filter,
                                               const std::string& defaultExtension) override;
    void FlushPaint() override { ++paintFlushes; }

    // Answers for the next questions (No when none is queued) and file dialogs
    // (cancelled when none is queued).
    void QueueYesNo(bool yes) { m_yesNo.push_back(yes); }
    void QueueOpenFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    // Runs while a message box is up, as the user's loop would.
    std::function<void()> duringMessageBox;
    // Runs while a Yes/No question is up, before it is answered.
    std::function<void()> duringQuestion;

    std::vector<std::string> messageBoxes;
    // The texts of the message boxes open now, the outermost first, and the
    // most that were open at once (one opened inside another's loop makes
    // two).
    std::vector<std::string> openBoxes;
    std::size_t mostOpenBoxes = 0;
    std::vector<std::string> questions;
    std::vector<FileDialog> fileDialogs;
    int created = 0;
    int destroyed = 0;
    int changes = 0;
    int paintFlushes = 0;

private:
    std::deque<bool> m_yesNo;
    std::deque<std::optional<std::string>> m_files;
};

}  // namespace ui
