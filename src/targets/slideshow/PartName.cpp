/*
 * Works out part names by string handling alone. Nothing is looked up in the package, so a result
 * may name a part that isn't there.
 */
#include "targets/slideshow/PartName.h"

#include <vector>

namespace slideshow {

std::string ResolvePartName(const std::string& source, const std::string& target) {
    if (target.empty() || target.find('\\') != std::string::npos ||
        target.find(':') != std::string::npos) {
        return {};
    }
    std::string path;
    if (target.front() == '/') {
        path = target.substr(1);
    } else {
        const std::size_t slash = source.rfind('/');
        // From "ppt/slides/slide1.xml", the target "../media/a.png" gives
        // "ppt/slides/../media/a.png", which the loop below reduces to "ppt/media/a.png".
        path = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // When start equals the size, the last segment is empty and skipped; end + 1 then ends the
    // loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // More ".." than folders to leave: the target lies outside the package.
            if (segments.empty()) {
                return {};
            }
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const std::string& segment : segments) {
        name += (name.empty() ? "" : "/") + segment;
    }
    return name;
}

std::string RelationshipsPartOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    if (slash == std::string::npos) {
        return "_rels/" + part + ".rels";
    }
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

}  // namespace slideshow
