#pragma once

#include <pugixml.hpp>

#include <string>

namespace slideshow {

// The text of OpenDocument text content (text:p, text:h, text:list) in the
// automation form: 0x0D between paragraphs, 0x0B for text:line-break, with
// the format's white-space rules (runs of spaces, tabs and newlines in the
// markup are one space, none at the start of a paragraph; text:s and
// text:tab are literal).
class OdpText {
public:
    // The paragraphs that are children of `container` (a text box, or a
    // shape holding its text directly), lists included.
    static std::string OfContainer(pugi::xml_node container);
    // True when `container` holds any paragraph or list.
    static bool HasText(pugi::xml_node container);

private:
    void Paragraphs(pugi::xml_node container, int depth);
    void Paragraph(pugi::xml_node paragraph);
    void Inline(pugi::xml_node node, int depth);
    void Markup(const char* text);

    std::string m_text;
    bool m_firstParagraph = true;
    bool m_afterSpace = true;  // a markup space here is dropped
};

}  // namespace slideshow
