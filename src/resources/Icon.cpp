/*
 * Supplies the application icon as XPM text compiled into the program, so that no image file has
 * to be found at run time.
 */
#include "resources/Icon.h"

#include "resources/ResourceIds.h"

namespace resources {

namespace {

// The application icon: a handheld with a magic wand, 32 x 32, as XPM text.
constexpr const char* kMainIcon[] = {
    "32 32 10 1",
    "  c None",
    ". c #1C2026",
    "# c #4E5A66",
    "+ c #8795A3",
    "g c #A8C99B",
    "d c #3E5E3A",
    "o c #D9DEE3",
    "w c #7A4A21",
    "* c #F5C218",
    "y c #FFF7C2",
    "                  y             ",
    "                         *      ",
    "      ............       *     y",
    "    ..############..     *      ",
    "    .##############.    ***     ",
    "   .+#............##.   ***     ",
    "   .+#.gggggggggg.##*********** ",
    "   .+#.gggggggggg.##.*********  ",
    "   .+#.gddddddddg.##. ***yy**   ",
    "   .+#.gggggggggg.##.  **yy*    ",
    "   .+#.gddddddggg.##. *******   ",
    "   .+#.gggggggggg.##. ***o***   ",
    "   .+#.gddddddddg.##. *ooo  *   ",
    "   .+#.gggggggggg.##.*ooo    *  ",
    "   .+#.gddddggggg.##. ooo       ",
    "   .+#.gggggggggg.##.www        ",
    "   .+#.gggggggggg.##.ww       y ",
    "   .+#............##www         ",
    "   .+##############www          ",
    "   .+##############www          ",
    "   .+######++#####www           ",
    "   .+######++#####www           ",
    "   .+#o##o#++#o##www.           ",
    "   .+ooooo++++ooowww.           ",
    "   .+#o##o#++#o#www#.           ",
    "   .+######++###www#.           ",
    "   .#######++##www##.           ",
    "    .##########www#.            ",
    "    ..########www#..            ",
    "      ........ww..              ",
    "             www                ",
    "                                ",
};

}  // namespace

// The span for the main icon covers 43 strings: the header, 10 colours and 32 rows. The header "32
// 32 10 1" states width, height, number of colours and characters per pixel, so it must be changed
// together with the drawing.
std::span<const char* const> IconXpm(int id) {
    // The about box and the wait popup name this id in their icon controls.
    if (id == IDR_MAINFRAME) {
        return kMainIcon;
    }
    // An unknown id is no error here; callers can tell it by the span being empty.
    return {};
}

}  // namespace resources
