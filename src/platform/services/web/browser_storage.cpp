#if defined(__EMSCRIPTEN__)

#include "platform/services/web/browser_storage.hpp"

#include <emscripten.h>

#include <algorithm>

#include "platform/services/json.hpp"
#include "platform/services/web/browser_text.hpp"

// Keys and values cross as (pointer, byte length) UTF-8; answers come back through browser_text.
// clang-format off
EM_JS(int, tolvane_storage_available, (), {
    try {
        const storage = window.localStorage;
        if (!storage) return 0;
        storage.getItem("tolvane.");
        return 1;
    } catch (e) {
        return 0;
    }
});

// 0: absent (or no storage), 1: text, 2: text with broken UTF-16 that cannot round-trip.
EM_JS(int, tolvane_storage_get, (const char* key, int keyBytes), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key, keyBytes));
        if (value === null) return 0;
        Module["tolvaneText"] = value;
        // A lone half of a surrogate pair has no UTF-8 form: such a text cannot come back as it was.
        for (let i = 0; i < value.length; ++i) {
            const unit = value.charCodeAt(i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const next = i + 1 < value.length ? value.charCodeAt(i + 1) : 0;
                if (next < 0xDC00 || next > 0xDFFF) return 2;
                ++i;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                return 2;
            }
        }
        return 1;
    } catch (e) {
        return 0;
    }
});

// A refusal for want of room reads as the area's "full" (every browser names it its own way:
// QuotaExceededError, NS_ERROR_DOM_QUOTA_REACHED, code 22 or 1014); anything else as it came.
EM_JS(void, tolvane_storage_error_setup, (), {
    if (globalThis.tolvane_storage_error) return;
    globalThis.tolvane_storage_error = (e) => {
        const name = e && e.name ? String(e.name) : "";
        const code = e && typeof e.code === "number" ? e.code : 0;
        if (name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" || code === 22 || code === 1014) {
            return "the storage is full";
        }
        return String(e && e.name ? e.name + ": " + e.message : e);
    };
});

EM_JS(int, tolvane_storage_set, (const char* key, int keyBytes, const char* text, int textBytes), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keyBytes), UTF8ToString(text, textBytes));
        return 1;
    } catch (e) {
        Module["tolvaneText"] = tolvane_storage_error(e);
        return 0;
    }
});

EM_JS(void, tolvane_storage_remove, (const char* key, int keyBytes), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyBytes));
    } catch (e) {
    }
});

EM_JS(int, tolvane_storage_move, (const char* from, int fromBytes, const char* to, int toBytes), {
    try {
        const storage = window.localStorage;
        const source = UTF8ToString(from, fromBytes);
        const value = storage.getItem(source);
        if (value === null) {
            Module["tolvaneText"] = "nothing to move";
            return 0;
        }
        storage.setItem(UTF8ToString(to, toBytes), value);
        storage.removeItem(source);
        return 1;
    } catch (e) {
        Module["tolvaneText"] = tolvane_storage_error(e);
        return 0;
    }
});

EM_JS(void, tolvane_storage_keys, (const char* prefix, int prefixBytes), {
    const keys = [];
    try {
        const storage = window.localStorage;
        const start = UTF8ToString(prefix, prefixBytes);
        for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            if (key !== null && key.startsWith(start)) keys.push(key);
        }
    } catch (e) {
    }
    Module["tolvaneText"] = JSON.stringify(keys);
});
// clang-format on

namespace platform {
namespace {

int Bytes(std::string_view text) {
    return static_cast<int>(text.size());
}

}  // namespace

bool BrowserLocalStorage::Available() const {
    return tolvane_storage_available() != 0;
}

std::optional<StorageArea::Stored> BrowserLocalStorage::Get(std::string_view key) const {
    const int found = tolvane_storage_get(key.data(), Bytes(key));
    if (found == 0) return std::nullopt;
    return Stored{browser::TakeText(), found == 1};
}

bool BrowserLocalStorage::Set(std::string_view key, std::string_view text, std::string& error) {
    tolvane_storage_error_setup();
    if (tolvane_storage_set(key.data(), Bytes(key), text.data(), Bytes(text)) != 0) return true;
    error = browser::TakeText();
    return false;
}

void BrowserLocalStorage::Remove(std::string_view key) {
    tolvane_storage_remove(key.data(), Bytes(key));
}

bool BrowserLocalStorage::Move(std::string_view from, std::string_view to, std::string& error) {
    tolvane_storage_error_setup();
    if (tolvane_storage_move(from.data(), Bytes(from), to.data(), Bytes(to)) != 0) return true;
    error = browser::TakeText();
    return false;
}

std::vector<std::string> BrowserLocalStorage::KeysWithPrefix(std::string_view prefix) const {
    tolvane_storage_keys(prefix.data(), Bytes(prefix));
    std::vector<std::string> keys;
    const std::optional<Json> parsed = ParseJson(browser::TakeText());
    if (parsed && parsed->is_array()) {
        for (const Json& key : *parsed) {
            if (key.is_string()) keys.push_back(key.get<std::string>());
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace platform

#endif
