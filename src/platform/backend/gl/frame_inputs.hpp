#pragma once

#include <type_traits>
#include <vector>

namespace platform {

// What a renderer's picture depends on, written down as bytes to compare with the frame before's:
// equal bytes, equal pictures. Only plain values go in (no pointers to follow, no padding read).
using FrameInputs = std::vector<unsigned char>;

template <typename T>
void Record(FrameInputs& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T>
void RecordAll(FrameInputs& out, const std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    out.insert(out.end(), bytes, bytes + values.size() * sizeof(T));
}

}  // namespace platform
