/*
 * Parses one XML part under size limits and looks up its elements and attributes. The constructor
 * first runs the limit checks, where a cheap scan counts elements and attributes in the raw
 * markup, and only then builds the tree, so oversized input does not reach the parser. The static
 * helpers build on LocalName, which drops a name's prefix, and work on the node they are given
 * without a part object.
 */
#include "targets/slideshow/XmlPart.h"

#include <cstring>

#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

namespace {

struct MarkupCount {
    std::size_t elements = 0;
    std::size_t attributes = 0;
};

// Start tags and the attributes in them, counted from the markup without
// parsing it. Comments, declarations and character data sections may be
// counted a little too high, which only matters far beyond any real part.
MarkupCount CountMarkup(const std::string& data) {
    MarkupCount count;
    // Tag means inside a start tag, Quoted inside an attribute value, and Other inside an end tag,
    // comment, declaration or processing instruction.
    enum class At { Text, Tag, Quoted, Other } at = At::Text;
    char quote = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        switch (at) {
            case At::Text:
                if (c == '<' && i + 1 < data.size()) {
                    const char next = data[i + 1];
                    if (next == '/' || next == '!' || next == '?') {
                        at = At::Other;
                    } else {
                        at = At::Tag;
                        ++count.elements;
                    }
                }
                break;
            case At::Tag:
                if (c == '"' || c == '\'') {
                    quote = c;
                    at = At::Quoted;
                } else if (c == '=') {
                    ++count.attributes;
                } else if (c == '>') {
                    at = At::Text;
                }
                break;
            // Only the quote character that opened the value closes it, so a value such as 1>2
            // does not end the tag and a=b adds no attribute.
            case At::Quoted:
                if (c == quote) {
                    at = At::Tag;
                }
                break;
            // Ends at the first >, even in a comment. A comment holding the tags a and b is left
            // at the end of a, so b is counted as an element.
            case At::Other:
                if (c == '>') {
                    at = At::Text;
                }
                break;
        }
    }
    return count;
}

void CheckLimit(const std::string& name, std::size_t value, std::size_t limit, const char* unit) {
    // The limit itself still passes: 500,000 elements are read, 500,001 are refused.
    if (value > limit) {
        throw ReadFailure(name + " is too large (" + std::to_string(value) + " " + unit +
                          ", more than the " + std::to_string(limit) + " this program reads)");
    }
}

void CheckLimits(const std::string& name, const std::string& data) {
    CheckLimit(name, data.size(), XmlPart::kMaxSize, "bytes of XML");
    const MarkupCount count = CountMarkup(data);
    CheckLimit(name, count.elements, XmlPart::kMaxElements, "XML elements");
    CheckLimit(name, count.attributes, XmlPart::kMaxAttributes, "XML attributes");
}

}  // namespace

XmlPart::XmlPart(const std::string& name, const std::string& data)
    : m_document(std::make_unique<pugi::xml_document>()) {
    CheckLimits(name, data);
    // Whitespace-only runs are text too (" " between two runs is a space).
    const pugi::xml_parse_result result = m_document->load_buffer(
        data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!result) {
        throw ReadFailure(name + " is damaged: " + result.description() + " at byte " +
                          std::to_string(result.offset));
    }
    if (!Root()) {
        throw ReadFailure(name + " is damaged: it holds no element");
    }
}

// Cuts at the first colon: r:id gives id, and id stays id. The view points into name and must not
// outlive it.
std::string_view XmlPart::LocalName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

bool XmlPart::Is(pugi::xml_node node, std::string_view localName) {
    return node.type() == pugi::node_element && LocalName(node.name()) == localName;
}

// Looks at direct children only and returns the first match. With no match the node is null, and
// searching a null node finds nothing, so calls can be chained.
pugi::xml_node XmlPart::Child(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_node child : node.children()) {
        if (Is(child, localName)) {
            return child;
        }
    }
    return {};
}

// The view points into the parsed document, so it is valid only while the part lives. A missing
// attribute and an empty value both give an empty view.
std::string_view XmlPart::Attribute(pugi::xml_node node, std::string_view localName,
                                    bool prefixed) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const bool hasPrefix = std::strchr(attribute.name(), ':') != nullptr;
        if (hasPrefix == prefixed && LocalName(attribute.name()) == localName) {
            return attribute.value();
        }
    }
    return {};
}

}  // namespace slideshow
