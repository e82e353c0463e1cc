#pragma once

#include <string>

namespace slideshow {

// Part names of an Office Open XML package: zip entry names without the
// leading '/'.

// The part a relationship target names, seen from the part `source` ("" for
// the package itself). Empty when the target leaves the package ("../" past
// its root) or is no part name at all.
std::string ResolvePartName(const std::string& source, const std::string& target);

// Where the relationships of `part` are kept: "ppt/slides/slide1.xml" ->
// "ppt/slides/_rels/slide1.xml.rels"; "" -> "_rels/.rels".
std::string RelationshipsPartOf(const std::string& part);

}  // namespace slideshow
