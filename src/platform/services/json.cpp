#include "platform/services/json.hpp"

#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// Copying, printing or comparing a value recurses once per level, so a document nested thousands
// deep (a few kilobytes of "[[[[") would overflow the stack later, far from here.
constexpr int kMaxDepth = 512;

// How deep the text nests, up to the first byte past kMaxDepth. On the part of a text that parses
// this is the parser's own depth; a text that does not parse is refused whatever this says.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Watches the keys of each open object as the parser reads them, and stops at the first repeat.
class DuplicateKeyFinder final : public nlohmann::json_sax<Json> {
  public:
    bool found = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        objects_.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        if (objects_.empty() || objects_.back().insert(name).second) return true;
        found = true;
        return false;
    }
    bool end_object() override {
        if (!objects_.empty()) objects_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    std::vector<std::unordered_set<std::string>> objects_;
};

}  // namespace

std::string ToCompactJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseJson(std::string_view text) {
    // Depth is checked before parsing rather than in a parser callback: with a callback the parser
    // rescans an array at the end of each object in it, so a long list would read in square time.
    if (NestsTooDeep(text)) return std::nullopt;
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    } catch (const std::exception&) {
        // Parse errors do not throw with exceptions off; this is for running out of memory.
        return std::nullopt;
    }
}

bool HasDuplicateKeys(std::string_view text) {
    DuplicateKeyFinder finder;
    try {
        Json::sax_parse(text.begin(), text.end(), &finder);
    } catch (const std::exception&) {
        return false;  // out of memory: the parse that came first had the same chance to fail
    }
    return finder.found;
}

}  // namespace platform
