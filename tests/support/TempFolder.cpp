/*
 * Makes a uniquely named folder with mkdtemp, which fills in the XXXXXX of the pattern in place.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace fixtures {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deskwand-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace fixtures
