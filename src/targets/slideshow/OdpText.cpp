/*
 * Flattens OpenDocument paragraphs into one string. OfContainer runs a fresh builder: Paragraphs
 * finds the paragraphs, also inside lists, Paragraph writes the separator, and Inline gathers the
 * content, passing character data through Markup. They share m_afterSpace, so runs of spaces
 * collapse even across the borders of nested spans.
 */
#include "targets/slideshow/OdpText.h"

#include <algorithm>
#include <cstdlib>

#include "targets/slideshow/XmlPart.h"

namespace slideshow {

namespace {
// Applied separately to nested lists and to nested inline elements; content below the limit is
// left out without an error.
constexpr int kMaxDepth = 64;
constexpr long kMaxSpaces = 1000;  // one text:s must not make a huge text

bool IsParagraph(pugi::xml_node node) {
    return XmlPart::Is(node, "p") || XmlPart::Is(node, "h");
}
}  // namespace

std::string OdpText::OfContainer(pugi::xml_node container) {
    OdpText builder;
    builder.Paragraphs(container, 0);
    return builder.m_text;
}

// Looks for the elements, not for characters: one empty paragraph is enough for true.
bool OdpText::HasText(pugi::xml_node container) {
    for (pugi::xml_node child : container.children()) {
        if (IsParagraph(child) || XmlPart::Is(child, "list")) {
            return true;
        }
    }
    return false;
}

void OdpText::Paragraphs(pugi::xml_node container, int depth) {
    if (depth > kMaxDepth) {
        return;
    }
    for (pugi::xml_node child : container.children()) {
        if (IsParagraph(child)) {
            Paragraph(child);
        } else if (XmlPart::Is(child, "list") || XmlPart::Is(child, "list-item") ||
                   XmlPart::Is(child, "list-header")) {
            Paragraphs(child, depth + 1);
        }
    }
}

void OdpText::Paragraph(pugi::xml_node paragraph) {
    // A flag, not a test for empty text: an empty paragraph followed by "A" must give "\rA", or
    // the first paragraph would be lost.
    if (!m_firstParagraph) {
        m_text += '\r';
    }
    m_firstParagraph = false;
    // Makes Markup drop white space at the start of the paragraph.
    m_afterSpace = true;
    Inline(paragraph, 0);
}

void OdpText::Markup(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        // For "a", space, newline, "b" the space is written, the newline is dropped because
        // m_afterSpace is set, and the result is "a b".
        if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') {
            if (!m_afterSpace) {
                m_text += ' ';
                m_afterSpace = true;
            }
        } else {
            m_text += *c;
            m_afterSpace = false;
        }
    }
}

void OdpText::Inline(pugi::xml_node node, int depth) {
    if (depth > kMaxDepth) {
        return;
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            Markup(child.value());
        } else if (child.type() != pugi::node_element) {
            continue;
        } else if (XmlPart::Is(child, "s")) {
            const std::string_view count = XmlPart::Attribute(child, "c", true);
            // A missing count means one space. Text that is no number gives 0 from atol, which the
            // clamp raises to 1; 5000 is cut to 1000.
            const long n = count.empty() ? 1 : std::atol(std::string(count).c_str());
            m_text.append(static_cast<std::size_t>(std::clamp(n, 1L, kMaxSpaces)), ' ');
            m_afterSpace = true;
        } else if (XmlPart::Is(child, "tab")) {
            m_text += '\t';
            m_afterSpace = true;
        } else if (XmlPart::Is(child, "line-break")) {
            m_text += '\v';
            m_afterSpace = true;
        } else if (XmlPart::Is(child, "note") || XmlPart::Is(child, "annotation") ||
                   XmlPart::Is(child, "frame")) {
            // Footnotes, comments and anchored drawings are not the paragraph's text.
        } else {
            // Spans, links, fields (page number, date) show their content.
            Inline(child, depth + 1);
        }
    }
}

}  // namespace slideshow
