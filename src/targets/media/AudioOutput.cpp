/*
 * Builds the output settings from the environment: unset or "0" leaves forceSilent false, while
 * other text, even "no", sets it.
 */
#include "targets/media/AudioOutput.h"

#include <cstdlib>
#include <string_view>

namespace media {

AudioOutput AudioOutput::FromEnvironment() {
    AudioOutput output;
    const char* silent = std::getenv("DESKWAND_SILENT_AUDIO");
    output.forceSilent =
        silent != nullptr && std::string_view(silent) != "" && std::string_view(silent) != "0";
    return output;
}

}  // namespace media
