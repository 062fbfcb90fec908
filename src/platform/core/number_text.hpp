#pragma once

#include <charconv>
#include <type_traits>

namespace platform {

// std::from_chars and the shortest std::to_chars, also for floating point where the standard
// library has only the integer forms (the browser build's). Same rules as the standard ones: no
// leading '+' or blanks, and the shortest text that reads back as the same value.
std::from_chars_result FloatingFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatingFromChars(const char* first, const char* last, float& value);
std::to_chars_result FloatingToChars(char* first, char* last, double value);
std::to_chars_result FloatingToChars(char* first, char* last, float value);
// The same written with the C library only: what the browser build uses, built everywhere so it
// can be checked against the standard library's.
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::to_chars_result PortableToChars(char* first, char* last, double value);
std::to_chars_result PortableToChars(char* first, char* last, float value);

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatingFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatingToChars(first, last, value);
    } else {
        return std::to_chars(first, last, value);
    }
}

}  // namespace platform
