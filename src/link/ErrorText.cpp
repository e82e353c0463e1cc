#include "link/ErrorText.h"

#include <system_error>

#include "resources/FormatString.h"

std::string FormatError(int stringId, long code, const std::string& subject) {
    return resources::FormatString(stringId, code) + "\n" +
           ErrorLine(subject, static_cast<int>(code));
}

std::string ErrorLine(const std::string& subject, int code) {
    return subject + ": " + std::generic_category().message(code);
}
