#include "platform/services/doubles/memory_preference_store.hpp"

#include "platform/core/log.hpp"

namespace platform {

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

bool MemoryPreferenceStore::Flush() {
    ++flushCount_;
    if (flushFails_) {
        Log::Write(
            "prefs: could not save the memory store (told to fail); keeping changes for the next save");
        return false;
    }
    flushed_ = values_;
    return true;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::Reopened() const {
    auto store = std::make_unique<MemoryPreferenceStore>();
    store->values_ = flushed_;
    store->flushed_ = flushed_;
    return store;
}

const PreferenceValue* MemoryPreferenceStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void MemoryPreferenceStore::Store(std::string_view key, PreferenceValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace platform
