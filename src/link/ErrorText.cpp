#include "link/ErrorText.h"

#include "resources/Resources.h"

std::string FormatError(int stringId, long code) {
    std::string text = resources::LoadString(stringId);
    const std::string::size_type at = text.find("%ld");
    if (at != std::string::npos) {
        text.replace(at, 3, std::to_string(code));
    }
    return text;
}
