#include "platform/services/web/percent_encoding.hpp"

#if defined(__EMSCRIPTEN__)
#include "platform/services/url_escape.hpp"
#endif

namespace platform {

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

#if defined(__EMSCRIPTEN__)
// The desktop escapes with libcurl, which the browser build does not have.
std::string EscapeUrl(std::string_view text) {
    return PercentEncode(text);
}
#endif

}  // namespace platform
