#include "platform/services/url_escape.hpp"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace platform {

std::string EscapeUrl(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // libcurl takes no handle for this since 7.82, and its escaping follows RFC 3986.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string{};
}

}  // namespace platform
