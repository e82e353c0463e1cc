#pragma once

#include <string>
#include <vector>

namespace qt {

// The file dialog's filter as the window layer gives it,
// "Name (*.ext)|*.ext|All Files (*.*)|*.*||", in the form Qt's file dialog
// takes: one "Name (patterns)" entry per pair, patterns separated by
// spaces, "*.*" meaning every file.
class FileFilter {
public:
    static std::vector<std::string> ToNameFilters(const std::string& filter);
    // path with "." and the extension appended when its file name has none.
    static std::string WithDefaultExtension(const std::string& path, const std::string& extension);
};

}  // namespace qt
