#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Objects keep their keys in insertion order, so what we write reads the way it was built.
using Json = nlohmann::ordered_json;

// Compact text in insertion order. UTF-8 is written as is; invalid UTF-8 in a string becomes
// U+FFFD instead of throwing.
std::string ToCompactJson(const Json& value);

// Never throws: nullopt for malformed text (including invalid UTF-8 inside strings) and for
// documents nested more than 512 levels deep.
std::optional<Json> ParseJson(std::string_view text);

// True when some object in the text names a key twice (parsing keeps only the last). Only for a
// text that ParseJson accepts.
bool HasDuplicateKeys(std::string_view text);

}  // namespace platform
