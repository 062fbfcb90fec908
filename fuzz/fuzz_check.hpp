#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tolvane::fuzz {

// A broken promise of the reader under test: says which, and stops so the fuzzer keeps the input.
inline void Check(bool held, const char* promise) {
    if (held) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", promise);
    std::abort();
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace tolvane::fuzz
