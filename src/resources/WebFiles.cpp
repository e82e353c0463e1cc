/*
 * Finds a phone page file by comparing the whole path, case included.
 */
#include "resources/WebFiles.h"

namespace resources {

const WebFile* FindWebFile(std::string_view path) {
    for (const WebFile& file : WebFiles()) {
        if (file.path == path) {
            return &file;
        }
    }
    return nullptr;
}

}  // namespace resources
