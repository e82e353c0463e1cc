#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace slideshow {

// One XML part of a package, parsed. Elements and attributes are matched by
// their local names, so the prefixes a writer chose do not matter.
class XmlPart {
public:
    // Far above what any real deck's part holds, and low enough that a
    // parsed part stays within tens of megabytes: a parsed element costs
    // about 64 bytes, where its markup may be four.
    static constexpr std::size_t kMaxSize = 16u << 20;
    static constexpr std::size_t kMaxElements = 500'000;
    static constexpr std::size_t kMaxAttributes = 1'000'000;

    // Throws ReadFailure naming the part when it is not well-formed or is
    // beyond one of the limits; the limits are checked before parsing.
    XmlPart(const std::string& name, const std::string& data);

    pugi::xml_node Root() const { return m_document->document_element(); }

    static std::string_view LocalName(const char* name);
    static bool Is(pugi::xml_node node, std::string_view localName);
    static pugi::xml_node Child(pugi::xml_node node, std::string_view localName);
    // The attribute with that local name; with a prefix only when
    // `prefixed`, without one otherwise (r:id and id differ on one element).
    static std::string_view Attribute(pugi::xml_node node, std::string_view localName,
                                      bool prefixed = false);

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

}  // namespace slideshow
