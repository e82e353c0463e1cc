#pragma once

#include <http_parser.h>

#include <cstddef>

#include "link/HttpRequest.h"

// Reads one request from the bytes of a connection, on libhttp-parser. The
// request line and headers together may have at most kMaxHeaderBytes; a
// request that carries a body is refused (no request here has one).
class HttpRequestParser {
public:
    static constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

    enum class Status { Incomplete, Complete, TooLarge, Bad };

    HttpRequestParser();
    HttpRequestParser(const HttpRequestParser&) = delete;
    HttpRequestParser& operator=(const HttpRequestParser&) = delete;

    // Feeds bytes; once Complete, Consumed() tells how many of all the fed
    // bytes were the request (what follows an upgrade is the next protocol's).
    Status Feed(const char* bytes, std::size_t count);
    Status State() const { return m_status; }
    std::size_t Consumed() const { return m_consumed; }
    const HttpRequest& Request() const { return m_request; }

private:
    static int OnUrl(http_parser* parser, const char* at, std::size_t length);
    static int OnHeaderField(http_parser* parser, const char* at, std::size_t length);
    static int OnHeaderValue(http_parser* parser, const char* at, std::size_t length);
    static int OnHeadersComplete(http_parser* parser);
    static int OnBody(http_parser* parser, const char* at, std::size_t length);
    static int OnMessageComplete(http_parser* parser);

    http_parser m_parser{};
    http_parser_settings m_settings{};
    HttpRequest m_request;
    bool m_inValue = false;
    bool m_complete = false;
    Status m_status = Status::Incomplete;
    std::size_t m_consumed = 0;
};
