#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
std::string HmacHex(std::string_view key, std::string_view message);
// SHA-256 of `data`, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);
// Comparison whose time does not depend on where the two differ.
bool SameSecret(std::string_view a, std::string_view b);
// `count` bytes from the system's generator (OpenSSL's), or empty if it failed.
std::string RandomBytes(std::size_t count);
std::uint64_t RandomSeed();
// A code a player can type: `length` characters from an alphabet without look-alikes (5 bits each).
std::string RandomCode(std::size_t length);

}  // namespace services
