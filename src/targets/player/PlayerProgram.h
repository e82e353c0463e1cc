#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "automation/ObjectRegistry.h"
#include "targets/media/AudioOutput.h"
#include "targets/media/CdDrives.h"
#include "targets/player/CallLog.h"
#include "targets/player/PlayerInstance.h"
#include "ui/Desktop.h"

namespace player {

// The media player control as the registry knows it: each creation is a
// fresh control over the music folder, the drives and the audio output it
// was given. Its side doors for tests: the calls made on every object, how
// many objects are alive, and a refusal to be created.
class PlayerProgram {
public:
    static constexpr const char* kClassId = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";
    // What lives beside each control and goes with it (its publisher on the
    // desktop's bus, say); null for nothing.
    using ControlHook =
        std::function<std::shared_ptr<void>(const std::shared_ptr<PlayerInstance>& instance)>;

    // The desktop must outlive the program: the controls use its loop.
    // Without drives, the machine's own are used.
    PlayerProgram(ui::Desktop& desktop, std::filesystem::path musicFolder,
                  std::shared_ptr<media::CdDrives> drives, media::AudioOutput output);

    // Registers this program, which must outlive the registry's use of it.
    void Register(automation::ObjectRegistry& registry);
    // Registers a program of its own over the user's music folder, the
    // machine's drives and its sound output, with the hook for its controls.
    static void Install(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                        ControlHook hook = {});
    // The hook for the controls made from now on.
    void OnControl(ControlHook hook) { m_hook = std::move(hook); }

    // A new control, or null while the program refuses.
    automation::DispatchRef CreateControl();

    CallLog& Calls() { return *m_log; }
    std::size_t LiveObjects() const { return m_log->ModelObjectsAlive(); }
    std::size_t LiveControls() const { return m_log->Alive(ObjectType::Player); }
    void RefuseToStart(bool refuse) { m_refuse = refuse; }

private:
    ui::Desktop& m_desktop;
    std::filesystem::path m_musicFolder;
    std::shared_ptr<media::CdDrives> m_drives;
    media::AudioOutput m_output;
    std::shared_ptr<CallLog> m_log;
    ControlHook m_hook;
    bool m_refuse = false;
};

}  // namespace player
