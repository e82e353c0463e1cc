#include "targets/slideshow/SlideShowProgram.h"

#include "targets/slideshow/ApplicationObject.h"

namespace slideshow {

SlideShowProgram::SlideShowProgram(ui::Desktop& desktop)
    : m_desktop(desktop), m_log(std::make_shared<CallLog>()) {}

SlideShowProgram::~SlideShowProgram() {
    if (m_running) {
        m_running->Quit();
    }
}

void SlideShowProgram::Register(automation::ObjectRegistry& registry) {
    registry.Register(kProgId, kClassId, [this] { return CreateApplication(); });
}

void SlideShowProgram::Install(automation::ObjectRegistry& registry, ui::Desktop& desktop) {
    auto program = std::make_shared<SlideShowProgram>(desktop);
    registry.Register(kProgId, kClassId, [program] { return program->CreateApplication(); });
}

automation::DispatchRef SlideShowProgram::CreateApplication() {
    if (m_refuse) {
        return nullptr;
    }
    if (!IsRunning()) {
        m_running = std::make_shared<SlideShowInstance>(m_desktop, m_log);
        ++m_starts;
    }
    return std::make_shared<ApplicationObject>(m_running);
}

std::vector<std::shared_ptr<SlideShow>> SlideShowProgram::Shows() const {
    if (!IsRunning()) {
        return {};
    }
    return m_running->Windows();
}

}  // namespace slideshow
