/*
 * Counts calls down to an armed failure: after Arm(2, ...) the first Count returns, the second
 * throws, later ones do nothing.
 */
#include "targets/calls/InjectedFailure.h"

#include "automation/AutomationError.h"

namespace targets {

void InjectedFailure::Arm(std::size_t n, std::string description) {
    m_countdown = n;
    m_description = std::move(description);
}

void InjectedFailure::Count() {
    if (m_countdown > 0 && --m_countdown == 0) {
        throw automation::AutomationError(m_description);
    }
}

}  // namespace targets
