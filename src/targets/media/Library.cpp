/*
 * Keeps the lists last read and refreshes them through one LibraryReading, at once or in
 * background steps. While a background reading runs, m_reading is empty and m_busy holds off
 * others; requests made meanwhile fold into one more run through m_again. Take copies the results
 * over and tells the listener.
 */
#include "targets/media/Library.h"

namespace media {

Library::Library(std::filesystem::path folder, bool wholeFolder)
    : m_folder(std::move(folder)),
      m_reading(std::make_shared<LibraryReading>(m_folder, wholeFolder)) {}

Library::~Library() = default;

void Library::Scan() {
    if (m_busy) {
        m_again = true;
        return;
    }
    m_reading->List();
    m_reading->Tag();
    Take(*m_reading);
}

void Library::ScanInBackground(ui::EventLoop& loop, std::function<void()> changed) {
    m_loop = &loop;
    m_changed = std::move(changed);
    if (m_busy) {
        m_again = true;
        return;
    }
    Begin();
}

void Library::Begin() {
    m_busy = true;
    m_again = false;
    std::shared_ptr<LibraryReading> reading = std::move(m_reading);
    // Goes dead with the library; the completions test it before they touch this.
    const std::weak_ptr<int> present = m_present;
    const bool first = !m_shown;
    // The lists as far as they are known go out after the listing of a first
    // reading; after that, only the whole.
    const auto tag = [this, present, reading] {
        // The work captures the reading alone, so it can finish after the library is gone.
        m_loop->RunInBackground([reading] { reading->Tag(); },
                                [this, present, reading] {
                                    if (!present.lock()) {
                                        return;
                                    }
                                    // The reading goes back before Take, because the callback may
                                    // ask for another scan, which needs it.
                                    m_reading = reading;
                                    m_busy = false;
                                    Take(*reading);
                                    // Begin clears m_again, so a scan the callback started itself
                                    // is not followed by a second.
                                    if (m_again) {
                                        Begin();
                                    }
                                });
    };
    m_loop->RunInBackground(
        [reading, first] {
            reading->List();
            if (!first) {
                reading->Tag();
            }
        },
        [this, present, reading, first, tag] {
            if (!present.lock()) {
                return;
            }
            if (!first) {
                m_reading = reading;
                m_busy = false;
                Take(*reading);
                if (m_again) {
                    Begin();
                }
                return;
            }
            // m_busy stays set between the two steps, so a scan asked for by this callback waits
            // for the tags.
            Take(*reading);
            tag();
        });
}

std::string Library::Notes() const {
    std::string notes;
    if (m_missing) {
        notes = "No music folder: " + m_folder.string();
    }
    if (!m_problem.empty()) {
        notes += (notes.empty() ? "" : "\n") + ("Library: " + m_problem);
    }
    return notes;
}

void Library::Take(const LibraryReading& reading) {
    m_playlists = reading.Playlists();
    m_whole = reading.WholeFolder();
    m_problem = reading.Problem();
    m_missing = reading.FolderMissing();
    m_playlistReads = reading.PlaylistReads();
    m_shown = true;
    if (m_changed) {
        // The callback may start another reading: it is the last thing here.
        const std::function<void()> changed = m_changed;
        // Run from a copy, as ScanInBackground assigns m_changed and would destroy the function
        // being run.
        changed();
    }
}

}  // namespace media
