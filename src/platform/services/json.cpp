#include "platform/services/json.hpp"

#include <exception>

namespace platform {

std::string ToCompactJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseJson(std::string_view text) {
    // Copying, printing or comparing a value recurses once per level, so a document nested
    // thousands deep (a few kilobytes of "[[[[") would overflow the stack later, far from here.
    constexpr int kMaxDepth = 512;
    bool tooDeep = false;
    auto limitDepth = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    try {
        Json parsed = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
        if (tooDeep || parsed.is_discarded()) return std::nullopt;
        return parsed;
    } catch (const std::exception&) {
        // Parse errors do not throw with exceptions off; this is for running out of memory.
        return std::nullopt;
    }
}

}  // namespace platform
