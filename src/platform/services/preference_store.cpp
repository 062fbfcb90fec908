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

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void PreferenceStore::Store(std::string_view key, PreferenceValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::NoteSaveFailed(std::string reason, SaveProblem problem) {
    status_.lastSaveFailure = reason.empty() ? std::string("unknown error") : std::move(reason);
    status_.lastSaveProblem = problem;
    ++status_.failedSaves;
}

std::optional<PreferenceType> PreferenceStore::TypeOf(std::string_view key) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) return std::nullopt;
    return std::holds_alternative<int>(*value) ? PreferenceType::Int : PreferenceType::String;
}

}  // namespace platform
