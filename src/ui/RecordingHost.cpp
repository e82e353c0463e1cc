/*
 * Logs each modal call, then answers questions and file dialogs from their queues, oldest first.
 */
#include "ui/RecordingHost.h"

#include <algorithm>

namespace ui {

void RecordingHost::MessageBox(Window*, const std::string& text) {
    messageBoxes.push_back(text);
    openBoxes.push_back(text);
    // Measured before the hook runs, as a box opened inside it measures itself, at size 2.
    mostOpenBoxes = std::max(mostOpenBoxes, openBoxes.size());
    if (duringMessageBox) {
        duringMessageBox();
    }
    openBoxes.pop_back();
}

bool RecordingHost::AskYesNo(Window*, const std::string& text) {
    questions.push_back(text);
    if (duringQuestion) {
        duringQuestion();
    }
    // Checked after the hook, so an answer queued there still serves this question.
    if (m_yesNo.empty()) {
        return false;
    }
    const bool yes = m_yesNo.front();
    m_yesNo.pop_front();
    return yes;
}

std::optional<std::string> RecordingHost::GetOpenFileName(Window*, const std::string& filter,
                                                          const std::string& defaultExtension) {
    fileDialogs.push_back(FileDialog{filter, defaultExtension});
    // A queued nullopt also cancels, but uses up its turn.
    if (m_files.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> path = std::move(m_files.front());
    m_files.pop_front();
    return path;
}

}  // namespace ui
