#include "link/HttpRequestParser.h"

#include <cctype>

namespace {

HttpRequestParser* Self(http_parser* parser) {
    return static_cast<HttpRequestParser*>(parser->data);
}

}  // namespace

HttpRequestParser::HttpRequestParser() {
    http_parser_init(&m_parser, HTTP_REQUEST);
    m_parser.data = this;
    http_parser_settings_init(&m_settings);
    m_settings.on_url = &OnUrl;
    m_settings.on_header_field = &OnHeaderField;
    m_settings.on_header_value = &OnHeaderValue;
    m_settings.on_headers_complete = &OnHeadersComplete;
    m_settings.on_body = &OnBody;
    m_settings.on_message_complete = &OnMessageComplete;
}

HttpRequestParser::Status HttpRequestParser::Feed(const char* bytes, std::size_t count) {
    if (m_status != Status::Incomplete) {
        return m_status;
    }
    // Only as much as may still belong to the request is parsed: a flood of
    // header bytes is refused at the limit, not read to its end.
    const std::size_t room = kMaxHeaderBytes + 1 - m_consumed;
    const std::size_t take = count < room ? count : room;
    const std::size_t parsed = http_parser_execute(&m_parser, &m_settings, bytes, take);
    if (m_complete) {
        m_consumed += parsed;
        m_status = m_consumed > kMaxHeaderBytes ? Status::TooLarge : Status::Complete;
    } else if (HTTP_PARSER_ERRNO(&m_parser) != HPE_OK || parsed != take) {
        m_status = Status::Bad;
    } else {
        m_consumed += parsed;
        if (m_consumed > kMaxHeaderBytes) {
            m_status = Status::TooLarge;
        }
    }
    return m_status;
}

int HttpRequestParser::OnUrl(http_parser* parser, const char* at, std::size_t length) {
    Self(parser)->m_request.target.append(at, length);
    return 0;
}

int HttpRequestParser::OnHeaderField(http_parser* parser, const char* at, std::size_t length) {
    HttpRequestParser& self = *Self(parser);
    if (self.m_inValue || self.m_request.headers.empty()) {
        self.m_request.headers.emplace_back();
        self.m_inValue = false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        self.m_request.headers.back().first +=
            static_cast<char>(std::tolower(static_cast<unsigned char>(at[i])));
    }
    return 0;
}

int HttpRequestParser::OnHeaderValue(http_parser* parser, const char* at, std::size_t length) {
    HttpRequestParser& self = *Self(parser);
    if (self.m_request.headers.empty()) {
        return 1;
    }
    self.m_inValue = true;
    self.m_request.headers.back().second.append(at, length);
    return 0;
}

int HttpRequestParser::OnHeadersComplete(http_parser* parser) {
    HttpRequestParser& self = *Self(parser);
    self.m_request.method = http_method_str(static_cast<http_method>(parser->method));
    self.m_request.upgrade = parser->upgrade != 0;
    // A body is refused (-1 is an error; 1 would only skip it): nothing
    // here takes one.
    const bool length = (parser->flags & F_CONTENTLENGTH) != 0 && parser->content_length > 0;
    return (parser->flags & F_CHUNKED) != 0 || length ? -1 : 0;
}

int HttpRequestParser::OnBody(http_parser*, const char*, std::size_t) {
    return 1;
}

int HttpRequestParser::OnMessageComplete(http_parser* parser) {
    Self(parser)->m_complete = true;
    // Stops at the request's end: what follows is not parsed as HTTP.
    http_parser_pause(parser, 1);
    return 0;
}
