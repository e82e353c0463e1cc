/*
 * Rewrites a filter string by cutting it at the bars, cleaning each name and pattern list, and
 * joining them again pair by pair. A separate helper completes a typed path with an extension.
 * Both work on plain strings and keep no state.
 */
#include "qt/FileFilter.h"

#include <sstream>

namespace qt {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // getline gives no part after a final separator: "a|b||" yields "a", "b" and one empty part.
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "*.ppt;*.pps" -> "*.ppt *.pps"; "*.*" -> "*".
std::string Patterns(const std::string& patterns) {
    std::string result;
    for (const std::string& raw : Split(patterns, ';')) {
        std::string pattern = Trim(raw);
        if (pattern.empty()) {
            continue;
        }
        if (pattern == "*.*") {
            pattern = "*";
        }
        result += (result.empty() ? "" : " ") + pattern;
    }
    // A list with no usable pattern, such as " ; ", matches every file.
    return result.empty() ? "*" : result;
}

// The name without a pattern list of its own in parentheses at its end,
// which Qt would read as the patterns.
std::string Name(const std::string& name) {
    std::string trimmed = Trim(name);
    if (!trimmed.empty() && trimmed.back() == ')') {
        // Cuts at the last opening parenthesis, so "Slides (old) (*.ppt)" keeps "Slides (old)".
        const auto open = trimmed.rfind('(');
        if (open != std::string::npos) {
            trimmed = Trim(trimmed.substr(0, open));
        }
    }
    return trimmed;
}

}  // namespace

std::vector<std::string> FileFilter::ToNameFilters(const std::string& filter) {
    std::vector<std::string> entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // Steps by pairs; a last part without a partner is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) {
            break;  // the closing "||"
        }
        const std::string name = Name(parts[i]);
        const std::string patterns = Patterns(parts[i + 1]);
        // An entry without a name shows its patterns instead: "|*.txt" becomes "*.txt (*.txt)".
        entries.push_back((name.empty() ? patterns : name) + " (" + patterns + ")");
    }
    return entries;
}

std::string FileFilter::WithDefaultExtension(const std::string& path,
                                             const std::string& extension) {
    if (extension.empty() || path.empty()) {
        return path;
    }
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the part after the last slash counts, so "/a.b/c" with ".ppt" becomes "/a.b/c.ppt". A
    // path ending in a slash has no name to extend and stays as it is.
    if (name.empty() || name.find('.') != std::string::npos) {
        return path;
    }
    const std::string bare = extension.front() == '.' ? extension.substr(1) : extension;
    return path + "." + bare;
}

}  // namespace qt
