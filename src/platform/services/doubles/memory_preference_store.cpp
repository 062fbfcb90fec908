#include "platform/services/doubles/memory_preference_store.hpp"

#include "platform/core/log.hpp"

namespace platform {

bool MemoryPreferenceStore::Flush() {
    ++flushCount_;
    if (!Status().savingOff.empty()) {
        Log::Write("prefs: not saving the memory store: " + Status().savingOff);
        NoteSaveFailed(Status().savingOff);
        return false;
    }
    if (flushFails_) {
        Log::Write(
            "prefs: could not save the memory store (told to fail); keeping changes for the next save");
        NoteSaveFailed("told to fail");
        return false;
    }
    flushed_ = values_;
    NoteSaved();
    return true;
}

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::Reopened() const {
    auto store = std::make_unique<MemoryPreferenceStore>();
    store->values_ = flushed_;
    store->flushed_ = flushed_;
    return store;
}

}  // namespace platform
