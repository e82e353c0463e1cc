// The window layer's filter form becomes Qt's, and the default extension is
// added only to a name without one.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "qt/FileFilter.h"

namespace {

using qt::FileFilter;

// The filter is a row of name and pattern pairs split by bars, usually closed by two bars;
// expected holds one Qt name filter for each complete pair.
struct FilterCase {
    const char* name;
    const char* filter;
    std::vector<std::string> expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, BecomesNameFilters) {
    EXPECT_EQ(FileFilter::ToNameFilters(GetParam().filter), GetParam().expected);
}

// The pattern field decides, not the name: "Slides (*.odp)" with *.pptx becomes "Slides (*.pptx)".
// Semicolons turn into spaces, *.* turns into *, an empty name is replaced by its pattern, and a
// last name without a pattern is dropped.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    testing::Values(
        FilterCase{"NameAndAllFiles",
                   "PowerPoint Presentations (*.ppt)|*.ppt|All Files (*.*)|*.*||",
                   {"PowerPoint Presentations (*.ppt)", "All Files (*)"}},
        FilterCase{
            "SeveralPatterns", "Shows|*.pptx;*.odp; *.ppt||", {"Shows (*.pptx *.odp *.ppt)"}},
        FilterCase{
            "PatternsInTheNameAreTheFilters", "Slides (*.odp)|*.pptx||", {"Slides (*.pptx)"}},
        FilterCase{"NoClosingBars", "Text|*.txt", {"Text (*.txt)"}},
        FilterCase{"EmptyName", "|*.txt||", {"*.txt (*.txt)"}}, FilterCase{"Empty", "", {}},
        FilterCase{"OddTail", "Text|*.txt|Dangling", {"Text (*.txt)"}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* expected;
};

TEST(DefaultExtensionTest, IsAddedOnlyToANameWithoutOne) {
    // Only a dot in the last part of the path counts as an extension, so the folder me.d does not
    // stop talk from getting one. A dot already in the extension is not doubled, and a path that
    // ends in a slash has no name to extend and stays as it is.
    const ExtensionCase cases[] = {
        {"/home/me/talk", "ppt", "/home/me/talk.ppt"},
        {"/home/me/talk.odp", "ppt", "/home/me/talk.odp"},
        {"/home/me.d/talk", "ppt", "/home/me.d/talk.ppt"},
        {"talk", ".ppt", "talk.ppt"},
        {"/home/me/talk", "", "/home/me/talk"},
        {"/home/me/", "ppt", "/home/me/"},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(FileFilter::WithDefaultExtension(c.path, c.extension), c.expected)
            << c.path << " + " << c.extension;
    }
}

}  // namespace
