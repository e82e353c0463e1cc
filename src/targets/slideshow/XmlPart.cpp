#include "targets/slideshow/XmlPart.h"

#include <cstring>

#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

XmlPart::XmlPart(const std::string& name, const std::string& data)
    : m_document(std::make_unique<pugi::xml_document>()) {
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

std::string_view XmlPart::LocalName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

bool XmlPart::Is(pugi::xml_node node, std::string_view localName) {
    return node.type() == pugi::node_element && LocalName(node.name()) == localName;
}

pugi::xml_node XmlPart::Child(pugi::xml_node node, std::string_view localName) {
    for (pugi::xml_node child : node.children()) {
        if (Is(child, localName)) {
            return child;
        }
    }
    return {};
}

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
