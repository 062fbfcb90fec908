#pragma once

#include <string_view>

namespace platform {

// Whether the text declares an entity whose value holds a reference ('&', also as a character
// reference that turns into one): such entities can expand into others, and a few hundred bytes
// of them (nested, with a loop among them) keep a parser busy for minutes. The game's documents
// declare none, so the readers refuse a document that does. The text is read once.
bool DeclaresNestingEntity(std::string_view text);

// Whether the text declares any entity at all.
bool DeclaresEntity(std::string_view text);

}  // namespace platform
