#include "targets/media/AudioEngine.h"

#include <gst/gst.h>
#include <unistd.h>

#include <cstring>

namespace media {

namespace {

constexpr gint64 kNsPerMs = 1000000;

GObject* Object(void* element) {
    return reinterpret_cast<GObject*>(element);
}

GstObject* GstObj(void* element) {
    return reinterpret_cast<GstObject*>(element);
}

GstElement* MakeSilentSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) {
        // In real time, so positions and the end of an item come as with sound.
        g_object_set(Object(sink), "sync", TRUE, nullptr);
    }
    return sink;
}

// Looks at the element itself, then recursively into bins, because autoaudiosink is a bin around
// the sink it chose.
bool HoldsFakeSink(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory != nullptr &&
        std::strcmp(gst_plugin_feature_get_name(reinterpret_cast<GstPluginFeature*>(factory)),
                    "fakesink") == 0) {
        return true;
    }
    if (!GST_IS_BIN(element)) {
        return false;
    }
    bool found = false;
    GstIterator* it = gst_bin_iterate_elements(reinterpret_cast<GstBin*>(element));
    GValue item = G_VALUE_INIT;
    while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        found = HoldsFakeSink(static_cast<GstElement*>(g_value_get_object(&item)));
        // Drops the reference the iterator put in the value, so the next step can fill it again.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

// The preferred sink when it opens a device; null when it is missing, fails
// to open, or gave up and chose a fake sink of its own.
GstElement* MakePreferredSink(const std::string& name) {
    GstElement* sink = gst_element_factory_make(name.c_str(), nullptr);
    if (sink == nullptr) {
        return nullptr;
    }
    // Turns the floating reference into one owned here, which is either released below or passed
    // to the caller.
    gst_object_ref_sink(sink);
    // READY is the state in which a sink opens its device and autoaudiosink picks its child, so
    // the fake sink check has to come after it.
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    const bool real = opens && !HoldsFakeSink(sink);
    // Closes the device again; an element must also be back in NULL before its last reference
    // goes.
    gst_element_set_state(sink, GST_STATE_NULL);
    if (!real) {
        gst_object_unref(sink);
        return nullptr;
    }
    return sink;
}

}  // namespace

// Owns one reference to each object. The destructor takes the pipeline to NULL first, which stops
// its streaming threads before anything is released.
struct AudioEngine::Gst {
    GstElement* playbin = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;

    ~Gst() {
        if (playbin != nullptr) {
            gst_element_set_state(playbin, GST_STATE_NULL);
        }
        if (bus != nullptr) {
            gst_object_unref(bus);
        }
        if (sink != nullptr) {
            gst_object_unref(sink);
        }
        if (playbin != nullptr) {
            gst_object_unref(playbin);
        }
    }
};

AudioEngine::AudioEngine(ui::EventLoop& loop, const AudioOutput& output)
    : m_loop(loop), m_gst(std::make_unique<Gst>()) {
    // Started once, GStreamer starts again at no cost (the call takes its
    // lock, so it also waits for a start under way elsewhere).
    if (gst_is_initialized()) {
        Started(gst_init_check(nullptr, nullptr, nullptr), output);
        return;
    }
    // The first start in a new home builds GStreamer's plugin registry,
    // which takes long: on the loop's worker, while the window answers.
    auto initialised = std::make_shared<bool>(false);
    const std::weak_ptr<int> present = m_present;
    m_loop.RunInBackground(
        [initialised] { *initialised = gst_init_check(nullptr, nullptr, nullptr); },
        [this, present, initialised, output] {
            if (present.lock()) {
                Started(*initialised, output);
            }
        });
}

void AudioEngine::Started(bool initialised, const AudioOutput& output) {
    m_started = true;
    if (initialised) {
        m_gst->playbin = gst_element_factory_make("playbin", nullptr);
    }
    if (m_gst->playbin != nullptr) {
        gst_object_ref_sink(m_gst->playbin);
        // Audio only, with the volume applied by the pipeline; no video window.
        g_object_set(Object(m_gst->playbin), "flags", 0x02 | 0x10, "volume", m_volume, nullptr);
        GstElement* sink = output.forceSilent ? nullptr : MakePreferredSink(output.preferredSink);
        if (sink == nullptr) {
            sink = MakeSilentSink();
            gst_object_ref_sink(sink);
            m_silent = true;
        }
        m_gst->sink = sink;
        g_object_set(Object(m_gst->playbin), "audio-sink", sink, nullptr);
        m_gst->bus = gst_element_get_bus(m_gst->playbin);
        GPollFD poll{};
        gst_bus_get_pollfd(m_gst->bus, &poll);
        m_watch = m_loop.Watch(poll.fd, ui::EventLoop::Io::Read, [this] { ReadBus(); });
        m_watching = true;
    }
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    if (!IsWorking()) {
        if (onError) {
            onError("GStreamer's playbin is not installed");
        }
        return;
    }
    Begin(m_waitingPaused);
}

AudioEngine::~AudioEngine() {
    // The watch captures this, so it has to go before the members do; after a failed setup there
    // is none.
    if (m_watching) {
        m_loop.Unwatch(m_watch);
    }
}

bool AudioEngine::IsWorking() const {
    return m_gst->playbin != nullptr;
}

void AudioEngine::Play(targetfiles::FileDescriptor file) {
    // GStreamer's fdsrc reads the descriptor and seeks in it as in a file.
    const std::string uri = "fd://" + std::to_string(file.Get());
    PlayUri(uri);
    // After the old item has stopped, which may have read the old file.
    m_file = std::move(file);
}

void AudioEngine::PlayUri(const std::string& uri) {
    if (m_started && !IsWorking()) {
        if (onError) {
            onError("GStreamer's playbin is not installed");
        }
        return;
    }
    m_uri = uri;
    if (m_started) {
        gst_element_set_state(m_gst->playbin, GST_STATE_NULL);
    }
    if (m_file.IsOpen() && uri != "fd://" + std::to_string(m_file.Get())) {
        m_file = targetfiles::FileDescriptor();
    } else if (m_file.IsOpen()) {
        ::lseek(m_file.Get(), 0, SEEK_SET);  // played again from its start
    }
    if (!m_started) {
        m_waiting = true;
        m_waitingPaused = false;
        return;
    }
    Begin(false);
}

void AudioEngine::Begin(bool paused) {
    // What the last item left on the bus is not about this one.
    gst_bus_set_flushing(m_gst->bus, TRUE);
    gst_bus_set_flushing(m_gst->bus, FALSE);
    g_object_set(Object(m_gst->playbin), "uri", m_uri.c_str(), nullptr);
    // A failure comes as an error message on the bus, which ReadBus reports.
    gst_element_set_state(m_gst->playbin, paused ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

void AudioEngine::Resume() {
    m_waitingPaused = false;
    if (IsWorking()) {
        gst_element_set_state(m_gst->playbin, GST_STATE_PLAYING);
    }
}

void AudioEngine::Pause() {
    m_waitingPaused = true;
    if (IsWorking()) {
        gst_element_set_state(m_gst->playbin, GST_STATE_PAUSED);
    }
}

void AudioEngine::Stop() {
    m_waiting = false;
    if (IsWorking()) {
        gst_element_set_state(m_gst->playbin, GST_STATE_NULL);
        gst_bus_set_flushing(m_gst->bus, TRUE);
        gst_bus_set_flushing(m_gst->bus, FALSE);
    }
    m_file = targetfiles::FileDescriptor();
}

void AudioEngine::Seek(std::int64_t positionMs) {
    // Before GStreamer has started, a waiting item begins at its start.
    if (IsWorking()) {
        // A flushing seek discards queued data and takes effect at once; KEY_UNIT goes to a key
        // frame, so the position reached may differ from the one asked for. 1500 ms becomes
        // 1500000000 ns, and a negative position becomes 0.
        gst_element_seek_simple(
            m_gst->playbin, GST_FORMAT_TIME,
            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
            std::max<std::int64_t>(0, positionMs) * kNsPerMs);
    }
}

std::int64_t AudioEngine::PositionMs() const {
    gint64 position = 0;
    // The query fails while the pipeline does not know its position, for instance when stopped;
    // that reads as 0.
    if (!IsWorking() || !gst_element_query_position(m_gst->playbin, GST_FORMAT_TIME, &position) ||
        position < 0) {
        return 0;
    }
    return position / kNsPerMs;
}

std::int64_t AudioEngine::DurationMs() const {
    gint64 duration = 0;
    if (!IsWorking() || !gst_element_query_duration(m_gst->playbin, GST_FORMAT_TIME, &duration) ||
        duration < 0) {
        return 0;
    }
    return duration / kNsPerMs;
}

void AudioEngine::SetVolume(int percent) {
    m_volume = percent / 100.0;
    if (IsWorking()) {
        g_object_set(Object(m_gst->playbin), "volume", m_volume, nullptr);
    }
}

void AudioEngine::UseSilentOutput() {
    // The sink can be exchanged only while the pipeline is down, so the caller has to start
    // playback again afterwards.
    gst_element_set_state(m_gst->playbin, GST_STATE_NULL);
    GstElement* sink = MakeSilentSink();
    gst_object_ref_sink(sink);
    g_object_set(Object(m_gst->playbin), "audio-sink", sink, nullptr);
    // The old sink is released after playbin has let go of it, and m_gst->sink then names the new
    // one for later comparisons.
    gst_object_unref(m_gst->sink);
    m_gst->sink = sink;
    m_silent = true;
}

void AudioEngine::ReadBus() {
    // Each handler may start another file, which flushes the bus: what is
    // left then is the new file's.
    while (GstMessage* message = gst_bus_pop(m_gst->bus)) {
        const GstMessageType type = message->type;
        if (type == GST_MESSAGE_EOS) {
            // Released before the handler runs, since the handler may start another file; the
            // message is not needed any more.
            gst_message_unref(message);
            if (onEnd) {
                onEnd();
            }
            continue;
        }
        if (type == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            // Copied, because the error that owns the text is freed on the next line.
            const std::string text = error != nullptr ? error->message : "unknown error";
            g_clear_error(&error);
            // The source may be an element inside the sink's bin, hence the ancestor test. It must
            // be worked out before the message is released.
            const bool fromSink = m_gst->sink != nullptr && message->src != nullptr &&
                                  (message->src == GstObj(m_gst->sink) ||
                                   gst_object_has_as_ancestor(message->src, GstObj(m_gst->sink)));
            gst_message_unref(message);
            // Once the output is silent a sink error is reported like any other, which keeps this
            // from restarting without end.
            if (fromSink && !m_silent) {
                // The sound device went away or refused: go on in silence.
                UseSilentOutput();
                PlayUri(m_uri);
                return;
            }
            // Stops before telling the handler: the other way round, Stop would end a file that
            // the handler had just started.
            Stop();
            if (onError) {
                onError(text);
            }
            return;
        }
        // Elements inside the pipeline post state changes as well; the playbin's own stand for the
        // whole.
        if (type == GST_MESSAGE_STATE_CHANGED && message->src == GstObj(m_gst->playbin)) {
            GstState old = GST_STATE_NULL;
            GstState now = GST_STATE_NULL;
            gst_message_parse_state_changed(message, &old, &now, nullptr);
            gst_message_unref(message);
            // This also holds when playback resumes after a pause, so onPlaying can come more than
            // once per item.
            if (now == GST_STATE_PLAYING && old != GST_STATE_PLAYING && onPlaying) {
                onPlaying();
            }
            continue;
        }
        gst_message_unref(message);
    }
}

}  // namespace media
