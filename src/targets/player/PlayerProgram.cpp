/*
 * Creates player controls for the object registry. Each creation builds a PlayerInstance, wraps it
 * in a PlayerControl and lets the hook add a companion, while the drives and the call log are
 * shared by all controls of one program. Register captures a plain pointer to the program, whereas
 * Install gives the registered factory shared ownership of it.
 */
#include "targets/player/PlayerProgram.h"

#include "targets/media/KernelCdDrives.h"
#include "targets/media/UserMusicFolder.h"
#include "targets/player/PlayerControl.h"

namespace player {

PlayerProgram::PlayerProgram(ui::Desktop& desktop, std::filesystem::path musicFolder,
                             std::shared_ptr<media::CdDrives> drives, media::AudioOutput output)
    : m_desktop(desktop),
      m_musicFolder(std::move(musicFolder)),
      m_drives(std::move(drives)),
      m_output(std::move(output)),
      m_log(std::make_shared<CallLog>()) {}

void PlayerProgram::Register(automation::ObjectRegistry& registry) {
    registry.Register("", kClassId, [this] { return CreateControl(); });
}

void PlayerProgram::Install(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                            ControlHook hook) {
    // The null drives are filled in by the first CreateControl.
    auto program = std::make_shared<PlayerProgram>(desktop, media::UserMusicFolder::Find(), nullptr,
                                                   media::AudioOutput::FromEnvironment());
    program->OnControl(std::move(hook));
    registry.Register("", kClassId, [program] { return program->CreateControl(); });
}

automation::DispatchRef PlayerProgram::CreateControl() {
    if (m_refuse) {
        return nullptr;
    }
    // Once made, the drives stay in the member, so later controls reuse them.
    if (!m_drives) {
        // The machine's drives are looked at only once a player exists.
        m_drives =
            std::make_shared<media::KernelCdDrives>(m_desktop.Loop(), "/proc/sys/dev/cdrom/info");
    }
    auto instance =
        std::make_shared<PlayerInstance>(m_desktop, m_musicFolder, m_drives, m_output, m_log);
    auto control = std::make_shared<PlayerControl>(instance);
    if (m_hook) {
        // The control holds the companion, which is how its lifetime follows the control's.
        control->Keep(m_hook(instance));
    }
    return control;
}

}  // namespace player
