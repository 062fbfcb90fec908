#include "platform/services/doubles/memory_preference_store.hpp"

#include "platform/core/log.hpp"

namespace platform {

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

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::Reopened() const {
    auto store = std::make_unique<MemoryPreferenceStore>();
    store->values_ = flushed_;
    store->flushed_ = flushed_;
    return store;
}

}  // namespace platform
