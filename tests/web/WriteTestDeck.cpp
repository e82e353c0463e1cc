// Writes a presentation of numbered slides for the web link's tests:
// write-test-deck PATH [SLIDES]
#include <cstdlib>
#include <iostream>

#include "support/PresentationFixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: write-test-deck PATH [SLIDES]\n";
        return 2;
    }
    const int slides = argc > 2 ? std::atoi(argv[2]) : 4;
    fixtures::WritePptx(argv[1], fixtures::NumberedSlides(slides));
    return 0;
}
