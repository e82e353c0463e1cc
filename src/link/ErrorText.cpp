/*
 * Builds error messages by handing string id and code to FormatString.
 */
#include "link/ErrorText.h"

#include "resources/FormatString.h"

std::string FormatError(int stringId, long code) {
    return resources::FormatString(stringId, code);
}
