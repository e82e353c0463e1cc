/*
 * Starts a jukebox when an application object is asked for and none is running, and otherwise
 * joins the running one. The registry reaches CreateApplication through a stored callback. The
 * probe belongs to the program, so its counts and armed failures carry over from one jukebox to
 * the next.
 */
#include "targets/jukebox/JukeboxProgram.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "itunes/ITunesIds.h"
#include "targets/jukebox/ApplicationObject.h"
#include "targets/media/UserMusicFolder.h"

namespace jukebox {

JukeboxProgram::JukeboxProgram(ui::Desktop& desktop, std::vector<std::filesystem::path> folders,
                               media::AudioOutput output)
    : m_desktop(desktop),
      m_folders(std::move(folders)),
      m_output(std::move(output)),
      m_probe(std::make_shared<JukeboxProbe>()) {}

JukeboxProgram::~JukeboxProgram() {
    // Objects handed out may still share the jukebox, so dropping m_running alone might not end
    // it.
    if (m_running) {
        m_running->Quit();
    }
}

void JukeboxProgram::Register(automation::ObjectRegistry& registry) {
    registry.Register(itunes::kProgId, itunes::kClassId, [this] { return CreateApplication(); });
}

void JukeboxProgram::Install(automation::ObjectRegistry& registry, ui::Desktop& desktop) {
    auto program = std::make_shared<JukeboxProgram>(desktop, UserFolders());
    // The callback holds the program's shared pointer, so the program lives as long as the
    // registry keeps the callback.
    registry.Register(itunes::kProgId, itunes::kClassId,
                      [program] { return program->CreateApplication(); });
}

std::vector<std::filesystem::path> JukeboxProgram::UserFolders() {
    std::vector<std::filesystem::path> folders{media::UserMusicFolder::Find()};
    if (const char* more = std::getenv(kFoldersVariable)) {
        std::istringstream list{std::string(more)};
        for (std::string folder; std::getline(list, folder, ':');) {
            // Empty parts are skipped: "/a::/b" adds only /a and /b.
            if (!folder.empty()) {
                folders.emplace_back(folder);
            }
        }
    }
    return folders;
}

std::shared_ptr<Jukebox> JukeboxProgram::Running() const {
    return m_running && !m_running->HasQuit() ? m_running : nullptr;
}

automation::DispatchRef JukeboxProgram::CreateApplication() {
    // Checked before Running, so a refusal also keeps callers from joining a jukebox that already
    // runs.
    if (m_refuse) {
        return nullptr;
    }
    if (!Running()) {
        m_running = std::make_shared<Jukebox>(m_desktop, m_folders, m_output);
        ++m_starts;
    }
    return std::make_shared<ApplicationObject>(m_running, m_probe);
}

}  // namespace jukebox
