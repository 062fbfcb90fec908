#include "platform/services/preference_store.hpp"

namespace platform {

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return fallback;
    if (const int* number = std::get_if<int>(value)) return *number;
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string fallback) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return fallback;
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
    return fallback;
}

std::optional<PreferenceType> PreferenceStore::TypeOf(std::string_view key) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return std::nullopt;
    return std::holds_alternative<int>(*value) ? PreferenceType::Int : PreferenceType::String;
}

}  // namespace platform
