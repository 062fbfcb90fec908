#if defined(__EMSCRIPTEN__)

#include "platform/services/web/browser_text.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(int, tolvane_text_length, (), {
    const text = Module["tolvaneText"];
    return typeof text === "string" ? lengthBytesUTF8(text) : 0;
});

EM_JS(void, tolvane_text_take, (char* into, int size), {
    const text = Module["tolvaneText"];
    Module["tolvaneText"] = undefined;
    if (typeof text === "string") stringToUTF8(text, into, size);
});

EM_JS(int, tolvane_bytes_length, (), {
    const bytes = Module["tolvaneBytes"];
    return bytes instanceof Uint8Array ? bytes.length : 0;
});

EM_JS(void, tolvane_bytes_take, (std::uint8_t* into), {
    const bytes = Module["tolvaneBytes"];
    Module["tolvaneBytes"] = undefined;
    if (bytes instanceof Uint8Array) HEAPU8.set(bytes, into);
});
// clang-format on

namespace platform::browser {

std::string TakeText() {
    const int length = tolvane_text_length();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');  // room for the terminator
    tolvane_text_take(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::uint8_t> TakeBytes() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tolvane_bytes_length()));
    tolvane_bytes_take(bytes.data());
    return bytes;
}

}  // namespace platform::browser

#endif
