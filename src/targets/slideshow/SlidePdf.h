#pragma once

#include <functional>
#include <string>

namespace slideshow {

// Where the pictures of a presentation's slides come from: a PDF of the
// deck once it is there, or why the slides are drawn as text meanwhile.
class SlidePdf {
public:
    enum class Status { Pending, Ready, Unavailable };

    Status GetStatus() const { return m_status; }
    // The PDF, once ready.
    const std::string& Path() const { return m_path; }
    // Why there is no PDF (yet), in words for the presenter.
    const std::string& Reason() const { return m_reason; }

    void SetPending(const std::string& reason) { Set(Status::Pending, {}, reason); }
    void SetReady(const std::string& path) { Set(Status::Ready, path, {}); }
    void SetUnavailable(const std::string& reason) { Set(Status::Unavailable, {}, reason); }

    // The one listener, told of every change (a show of this presentation).
    void OnChange(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void Set(Status status, std::string path, std::string reason) {
        m_status = status;
        m_path = std::move(path);
        m_reason = std::move(reason);
        if (m_listener) {
            const std::function<void()> listener = m_listener;
            listener();
        }
    }

    Status m_status = Status::Pending;
    std::string m_path;
    std::string m_reason;
    std::function<void()> m_listener;
};

}  // namespace slideshow
