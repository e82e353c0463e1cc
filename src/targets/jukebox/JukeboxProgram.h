#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "targets/jukebox/Jukebox.h"
#include "targets/jukebox/JukeboxProbe.h"
#include "ui/Desktop.h"

namespace jukebox {

// The jukebox as the registry knows it. Creating its application object
// joins the running jukebox or starts one; Quit ends it. Its side door
// tells tests what it was asked and lets them inject failures.
class JukeboxProgram {
public:
    // Further music folders, each a source of its own, separated by ':'.
    static constexpr const char* kFoldersVariable = "DESKWAND_JUKEBOX_FOLDERS";

    // The first folder is the library. The desktop must outlive the program.
    JukeboxProgram(ui::Desktop& desktop, std::vector<std::filesystem::path> folders,
                   media::AudioOutput output = media::AudioOutput::FromEnvironment());
    ~JukeboxProgram();
    JukeboxProgram(const JukeboxProgram&) = delete;
    JukeboxProgram& operator=(const JukeboxProgram&) = delete;

    // Registers this program, which must outlive the registry's use of it.
    void Register(automation::ObjectRegistry& registry);
    // Registers a program of its own over the user's music folders.
    static void Install(automation::ObjectRegistry& registry, ui::Desktop& desktop);
    // The user's music folder, then those of kFoldersVariable.
    static std::vector<std::filesystem::path> UserFolders();

    // The application object, or null while the program refuses to start.
    automation::DispatchRef CreateApplication();

    // The side doors.
    JukeboxProbe& Probe() { return *m_probe; }
    void RefuseToStart(bool refuse) { m_refuse = refuse; }
    // The running jukebox, or null.
    std::shared_ptr<Jukebox> Running() const;
    int Starts() const { return m_starts; }

private:
    ui::Desktop& m_desktop;
    std::vector<std::filesystem::path> m_folders;
    media::AudioOutput m_output;
    std::shared_ptr<JukeboxProbe> m_probe;
    std::shared_ptr<Jukebox> m_running;
    bool m_refuse = false;
    int m_starts = 0;
};

}  // namespace jukebox
