#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "targets/files/FileDescriptor.h"
#include "targets/media/AudioOutput.h"
#include "ui/EventLoop.h"

namespace media {

// One GStreamer playbin playing one file at a time. Its bus is a
// descriptor the event loop watches, so every message is handled on the
// one thread and no GLib main loop runs.
class AudioEngine {
public:
    AudioEngine(ui::EventLoop& loop, const AudioOutput& output);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // False when GStreamer or its playbin is missing (nothing plays), and
    // until GStreamer has started.
    bool IsWorking() const;
    // True when the sound goes to the silent output.
    bool IsSilent() const { return m_silent; }

    // Starts the file (or the URI of a disc's track) from its beginning; the
    // outcome arrives as onPlaying or onError. Asked for before GStreamer has
    // started, it begins once it has (paused if Pause came meanwhile). The file is the descriptor
    // of one already checked, so what plays is what was checked; the
    // engine keeps it open while it plays.
    void Play(targetfiles::FileDescriptor file);
    void PlayUri(const std::string& uri);
    void Resume();
    void Pause();
    void Stop();
    void Seek(std::int64_t positionMs);
    std::int64_t PositionMs() const;
    std::int64_t DurationMs() const;
    void SetVolume(int percent);

    std::function<void()> onPlaying;
    std::function<void()> onEnd;
    std::function<void(const std::string&)> onError;

private:
    struct Gst;
    void Started(bool initialised, const AudioOutput& output);
    void Begin(bool paused);
    void ReadBus();
    void UseSilentOutput();

    ui::EventLoop& m_loop;
    // Before the pipeline, so it closes only after the pipeline stopped.
    targetfiles::FileDescriptor m_file;
    std::unique_ptr<Gst> m_gst;
    ui::EventLoop::WatchId m_watch = 0;
    bool m_watching = false;
    bool m_silent = false;
    std::string m_uri;
    // GStreamer's start has finished, well or not.
    bool m_started = false;
    // An item asked for before that, and whether it is to begin paused.
    bool m_waiting = false;
    bool m_waitingPaused = false;
    double m_volume = 1.0;
    // Gone with the engine, so a start that finishes later finds no engine.
    std::shared_ptr<int> m_present = std::make_shared<int>(0);
};

}  // namespace media
