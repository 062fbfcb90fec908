#include "platform/services/url_for_log.hpp"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Where the authority starts. libcurl takes "scheme:" followed by any number of slashes as the
// scheme, and reads a URL without one (or with a "scheme:" not followed by a slash) as starting
// with the authority, guessing the scheme; the cut has to match, or credentials slip through.
std::size_t AuthorityStart(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size() || url[colon + 1] != '/') {
        return 0;
    }
    const bool isScheme =
        std::isalpha(static_cast<unsigned char>(url[0])) != 0 &&
        std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
        });
    if (!isScheme) return 0;
    return std::min(url.find_first_not_of('/', colon + 1), url.size());
}

}  // namespace

std::string UrlForLog(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t authority = AuthorityStart(url);
    const std::size_t authorityEnd = std::min(url.find('/', authority), url.size());
    const std::size_t at = url.substr(authority, authorityEnd - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authority)) + std::string(url.substr(authority + at + 1));
}

}  // namespace platform
