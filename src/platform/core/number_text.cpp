#include "platform/core/number_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithWord(const char* at, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = at[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
}

// How much of [first, last) the general format takes: [-] digits [. digits] [e [+-] digits],
// or inf, infinity, nan. Zero: nothing a number starts with.
std::size_t NumberLength(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    if (StartsWithWord(at, last, "infinity")) return static_cast<std::size_t>(at + 8 - first);
    if (StartsWithWord(at, last, "inf") || StartsWithWord(at, last, "nan"))
        return static_cast<std::size_t>(at + 3 - first);
    const char* digits = at;
    while (at != last && IsDigit(*at)) ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && IsDigit(*at)) ++at;
        any = any || at != fraction;
    }
    if (!any) return 0;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && IsDigit(*exponent)) ++exponent;
        if (exponent != exponentDigits) at = exponent;
    }
    return static_cast<std::size_t>(at - first);
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const std::size_t length = NumberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, length);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    const bool tooBig = std::isfinite(parsed) && std::isinf(static_cast<T>(parsed));
    if (errno == ERANGE || tooBig) return {first + length, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {first + length, std::errc{}};
}

std::to_chars_result Copy(char* first, char* last, const char* text) {
    const std::size_t length = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

template <typename T>
std::to_chars_result Format(char* first, char* last, T value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back the same, then the shorter of the fixed and the
    // scientific spelling of them (the fixed one on a tie).
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(scientific, nullptr)) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
    const int decimals = std::max(digits - 1 - exponent, 0);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    return Copy(first, last, std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
}

}  // namespace

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::to_chars_result PortableToChars(char* first, char* last, double value) {
    return Format(first, last, value);
}
std::to_chars_result PortableToChars(char* first, char* last, float value) {
    return Format(first, last, value);
}

// The standard library's own where it has them.
#if defined(__EMSCRIPTEN__)
std::from_chars_result FloatingFromChars(const char* first, const char* last, double& value) {
    return PortableFromChars(first, last, value);
}
std::from_chars_result FloatingFromChars(const char* first, const char* last, float& value) {
    return PortableFromChars(first, last, value);
}
std::to_chars_result FloatingToChars(char* first, char* last, double value) {
    return PortableToChars(first, last, value);
}
std::to_chars_result FloatingToChars(char* first, char* last, float value) {
    return PortableToChars(first, last, value);
}
#else
std::from_chars_result FloatingFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatingFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result FloatingToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result FloatingToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#endif

}  // namespace platform
