/*
 * Builds complete HTTP responses as strings: a file, a refusal or the WebSocket handshake. File
 * and Refusal start from the same Headers and add their type, length and body, while Upgrade is
 * put together on its own. The script and style hashes are computed from the page at each File
 * call, so an edited page needs no hash updated by hand.
 */
#include "link/WebResponse.h"

#include "link/WebCrypto.h"
#include "resources/WebFiles.h"

namespace {

const char* Reason(int status) {
    switch (status) {
        case 101:
            return "Switching Protocols";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 421:
            return "Misdirected Request";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// The hash source of the text of the page's one element of that name.
std::string ElementHash(std::string_view page, std::string_view name) {
    // The tag is matched exactly, so an element written with attributes is not found.
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t begin = page.find(open);
    // A missing opening tag passes npos on to end, so the one test below covers both tags.
    const std::size_t end = begin == std::string_view::npos ? begin : page.find(close, begin);
    if (end == std::string_view::npos) {
        return "'none'";
    }
    // All text between the tags is hashed, line breaks and blanks included, because the browser
    // hashes the same span.
    const std::string_view text = page.substr(begin + open.size(), end - begin - open.size());
    const auto digest = WebCrypto::Sha256(text);
    return "'sha256-" + WebCrypto::Base64(digest.data(), digest.size()) + "'";
}

}  // namespace

std::string WebResponse::SecurityPolicy(std::string_view page, std::string_view host) {
    return "default-src 'none'; script-src " + ElementHash(page, "script") + "; style-src " +
           ElementHash(page, "style") + "; img-src 'self' data: blob:; connect-src ws://" +
           std::string(host) +
           "; manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

// Leaves out the blank line that ends the headers, so callers can add their own and must finish
// the block.
std::string WebResponse::Headers(int status, std::string_view policy) {
    std::string headers = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    headers += "Content-Security-Policy: " + std::string(policy) + "\r\n";
    headers +=
        "X-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n"
        "Cache-Control: no-store\r\nX-Frame-Options: DENY\r\n";
    return headers;
}

std::string WebResponse::File(const resources::WebFile& file, std::string_view host, bool gzip,
                              bool head) {
    const std::string_view body = gzip ? file.gzipped : file.body;
    // The policy comes from the page's plain body even when the gzip copy or another file goes
    // out, since browsers hash the decoded text.
    const resources::WebFile* page = resources::FindWebFile("/");
    std::string response =
        Headers(200, SecurityPolicy(page != nullptr ? page->body : std::string_view(), host));
    response += "Content-Type: " + std::string(file.type) + "\r\n";
    if (gzip) {
        response += "Content-Encoding: gzip\r\n";
    }
    // The length is that of the form chosen, compressed or not, and a HEAD answer states it as
    // well although no body follows.
    response += "Vary: Accept-Encoding\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n";
    if (!head) {
        response += body;
    }
    return response;
}

std::string WebResponse::Refusal(int status, bool head) {
    std::string response = Headers(status, "default-src 'none'; frame-ancestors 'none'");
    response += "Content-Type: text/plain; charset=utf-8\r\n";
    // For 404 the body is "404 Not Found" and a line feed, so Content-Length is 14.
    const std::string body = std::to_string(status) + " " + Reason(status) + "\n";
    response += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return head ? response : response + body;
}

std::string WebResponse::Upgrade(std::string_view key) {
    // The blank line ends HTTP on this connection; what follows it is WebSocket frames.
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           WebCrypto::WebSocketAccept(key) + "\r\n\r\n";
}
