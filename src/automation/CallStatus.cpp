/*
 * Turns a failed status into a thrown AutomationError, with a stock text for empty descriptions.
 */
#include "automation/CallStatus.h"

#include "automation/AutomationError.h"

namespace automation {

void CallStatus::Check() const {
    if (!m_ok) {
        throw AutomationError(m_description.empty() ? "The call failed." : m_description);
    }
}

}  // namespace automation
