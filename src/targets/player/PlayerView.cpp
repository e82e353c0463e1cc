/*
 * Shows a player's state as lines of text in a static control. Refresh is reached from the timer
 * and from the instance when playback changes; it locks the weak instance pointer and has Describe
 * compose the whole text again. The timer is what keeps the position moving between playback
 * changes.
 */
#include "targets/player/PlayerView.h"

#include <algorithm>

#include "targets/media/PlaybackText.h"
#include "targets/player/PlayerInstance.h"

namespace player {

namespace {

std::string Bar(std::int64_t position, std::int64_t length) {
    // Multiplying before the integer division keeps the fraction: 30000 of 120000 ms gives 30000 *
    // 24 / 120000 = 6 filled cells of 24. A length of zero or less gives an empty bar and avoids
    // dividing by zero, and the clamp holds a position past the end at 24.
    const int filled =
        length > 0 ? static_cast<int>(std::clamp<std::int64_t>(
                         position * PlayerView::kBarCells / length, 0, PlayerView::kBarCells))
                   : 0;
    std::string bar = "[";
    for (int i = 0; i < PlayerView::kBarCells; ++i) {
        bar += i < filled ? "\u2588" : "\u2591";
    }
    return bar + "] " + media::PlaybackText::Clock(position) + " / " +
           media::PlaybackText::Clock(length);
}

}  // namespace

PlayerView::~PlayerView() {
    // The timer is stopped while its window still exists.
    KillTimer(kRefreshTimer);
    DestroyWindow();
}

void PlayerView::Create(ui::Window& parent, int id, const ui::Rect& rect) {
    const resources::ControlTemplate control{id,
                                             resources::ControlKind::Static,
                                             "",
                                             rect.left,
                                             rect.top,
                                             rect.Width(),
                                             rect.Height(),
                                             resources::cs::MultiLine};
    // The call names its class because this class's own Create hides the inherited one. The window
    // has to exist before a timer can be set on it.
    Control::Create(parent, control);
    SetTimer(kRefreshTimer, kRefreshMs);
    // Without this the first text would wait 500 ms for the first tick.
    Refresh();
}

void PlayerView::Refresh() {
    // The view does not keep the player alive; once the player is gone, the last text simply
    // stays.
    if (std::shared_ptr<PlayerInstance> instance = m_instance.lock()) {
        SetWindowText(Describe(instance->GetPlayback(), instance->GetLibrary().Problem()));
    }
}

std::string PlayerView::Describe(const media::Playback& playback,
                                 const std::string& libraryProblem) {
    std::string text;
    if (const media::Track* track = playback.CurrentTrack()) {
        text = track->name + (track->author.empty() ? "" : " - " + track->author);
    } else {
        text = "No item";
    }
    const auto& playlist = playback.CurrentPlaylist();
    if (playlist) {
        text += "\nPlaylist: " + playlist->name;
        // The index counts from zero and the text from one: index 0 in a list of 12 reads "(1 of
        // 12)". A playlist without a current item shows its name alone.
        if (std::optional<std::size_t> index = playback.CurrentIndex()) {
            text += " (" + std::to_string(*index + 1) + " of " +
                    std::to_string(playlist->tracks.size()) + ")";
        }
    }
    text += "\n" + Bar(playback.PositionMs(), playback.LengthMs());
    text += "\n" + std::string(media::PlaybackText::State(playback.State()));
    // Normal speed goes unmentioned; a rate of 2.0 reads "(rate 2)".
    if (playback.Rate() != 1.0) {
        text += " (rate " + std::to_string(static_cast<int>(playback.Rate())) + ")";
    }
    if (playback.IsSilent()) {
        text += ", silent output";
    }
    if (!playback.Note().empty()) {
        text += "\n" + playback.Note();
    }
    if (!libraryProblem.empty()) {
        text += "\nLibrary: " + libraryProblem;
    }
    return text;
}

bool PlayerView::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    // Timers with another id are left to the base class, like all other messages.
    if (message.message == ui::WM_TIMER && message.wParam == kRefreshTimer) {
        Refresh();
        result = 0;
        return true;
    }
    return Static::OnMessage(message, result);
}

}  // namespace player
