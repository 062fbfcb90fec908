#include "platform/services/web/web_preference_store.hpp"

#include <charconv>
#include <system_error>
#include <utility>

#include "platform/core/log.hpp"

namespace platform {
namespace {

constexpr std::string_view kIntMarker = "#int:";
constexpr std::string_view kStringMarker = "#str:";

std::string Quoted(std::string_view key) {
    // Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) about "\"" + std::string(key).
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    return quoted;
}

}  // namespace

std::string EncodePreference(const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value))
        return std::string(kIntMarker) + std::to_string(*number);
    const std::string& text = std::get<std::string>(value);
    if (text.starts_with('#')) return std::string(kStringMarker) + text;
    return text;
}

std::optional<PreferenceValue> DecodePreference(std::string_view text, std::string& reason) {
    if (!text.starts_with('#')) return PreferenceValue(std::string(text));
    if (text.starts_with(kStringMarker))
        return PreferenceValue(std::string(text.substr(kStringMarker.size())));
    if (!text.starts_with(kIntMarker)) {
        reason = "unknown type marker";
        return std::nullopt;
    }
    // Only what EncodePreference writes: an optional minus and digits, within 32 bits.
    const std::string_view digits = text.substr(kIntMarker.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || digits.front() == '+' || error != std::errc{} ||
        end != digits.data() + digits.size()) {
        reason = "not a 32-bit integer";
        return std::nullopt;
    }
    // Made in place: g++ 12 at -O2 warns of an uninitialised string when the optional is moved from
    // a temporary variant holding the integer.
    return std::optional<PreferenceValue>(std::in_place, std::in_place_index<0>, number);
}

WebPreferenceStore::WebPreferenceStore(std::shared_ptr<StorageArea> area) : area_(std::move(area)) {
    if (!Load()) {
        Log::Write(
            "prefs: the browser's storage is not available; keeping preferences in memory and trying "
            "again at the next save");
    }
}

bool WebPreferenceStore::Load() {
    if (!area_ || !area_->Available()) return false;
    for (const std::string& stored : area_->KeysWithPrefix(kPrefix)) {
        const std::string key = stored.substr(kPrefix.size());
        const std::optional<StorageArea::Stored> value = area_->Get(stored);
        if (!value) continue;
        std::string reason = "not readable text";
        std::optional<PreferenceValue> decoded;
        if (value->readable) decoded = DecodePreference(value->text, reason);
        if (decoded) {
            values_.insert_or_assign(key, std::move(*decoded));
        } else if (!MoveAside(key, reason)) {
            stuck_.insert_or_assign(key, reason);
        }
    }
    loaded_ = true;
    return true;
}

bool WebPreferenceStore::MoveAside(const std::string& key, const std::string& reason) {
    const std::string from = std::string(kPrefix) + key;
    std::string target;
    std::string error;
    if (!platform::MoveAside(*area_, from, std::string(kDamagedPrefix) + key, target, error)) {
        Log::Write("prefs: " + Quoted(from) + " is damaged (" + reason +
                   ") and could not be moved aside to " + Quoted(target) + ": " + error +
                   "; it is left as it is and not written over");
        return false;
    }
    Log::Write("prefs: " + Quoted(from) + " was damaged (" + reason + "); moved it aside to " +
               Quoted(target) + " and started without it");
    return true;
}

void WebPreferenceStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    } else if (loaded_) {
        return;
    }
    // Without the area at open its values were never loaded: the key may be stored there all the
    // same, so the delete has to reach it.
    changes_.insert_or_assign(std::string(key), std::nullopt);
}

void WebPreferenceStore::DeleteAll() {
    PreferenceStore::DeleteAll();
    changes_.clear();
    clearStored_ = true;
}

bool WebPreferenceStore::Flush() {
    if (changes_.empty() && !clearStored_) {
        NoteSaved();
        return true;
    }
    if (!area_ || !area_->Available()) {
        Log::Write(
            "prefs: could not save: the browser's storage is not available; keeping the changes in "
            "memory for the next save");
        NoteSaveFailed("the browser's storage is not available", SaveProblem::StorageRefused);
        return false;
    }
    // A damaged value goes aside before anything is written over it.
    for (auto it = stuck_.begin(); it != stuck_.end();) {
        const bool touched = clearStored_ || changes_.find(it->first) != changes_.end();
        if (touched && !MoveAside(it->first, it->second)) {
            NoteSaveFailed("a damaged value could not be kept aside");
            return false;
        }
        it = touched ? stuck_.erase(it) : std::next(it);
    }
    if (clearStored_) {
        for (const std::string& stored : area_->KeysWithPrefix(kPrefix)) area_->Remove(stored);
        clearStored_ = false;
    }
    for (auto it = changes_.begin(); it != changes_.end();) {
        const std::string stored = std::string(kPrefix) + it->first;
        if (!it->second) {
            area_->Remove(stored);
        } else if (std::string error; !area_->Set(stored, EncodePreference(*it->second), error)) {
            Log::Write("prefs: could not save " + Quoted(stored) + ": " + error +
                       "; keeping the changes in memory for the next save");
            NoteSaveFailed(error,
                           error == StorageArea::kFull ? SaveProblem::StorageFull : SaveProblem::Other);
            return false;
        }
        it = changes_.erase(it);
    }
    NoteSaved();
    return true;
}

void WebPreferenceStore::Store(std::string_view key, PreferenceValue value) {
    changes_.insert_or_assign(std::string(key), value);
    PreferenceStore::Store(key, std::move(value));
}

}  // namespace platform
