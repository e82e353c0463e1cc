#pragma once

#include <memory>
#include <string>

#include "targets/files/FileDescriptor.h"
#include "targets/slideshow/PresentationContent.h"

namespace slideshow {

// Opens a presentation file of either format, told apart by content, not
// by name. A file that cannot be read throws AutomationError with a
// description naming the file and the reason. Progress, if given, hears of
// each slide read.
class PresentationReader {
public:
    static std::shared_ptr<const PresentationContent> Read(const std::string& path,
                                                           const ReadProgress& progress = {});

private:
    // Opens the file once; what is read later comes from this descriptor.
    static targetfiles::FileDescriptor CheckFile(const std::string& path);
};

}  // namespace slideshow
