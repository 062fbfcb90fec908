#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/preference_store.hpp"

namespace platform {

// Preferences kept in memory, for tests. It keeps a copy of what the last flush "wrote", so a test
// can check that the game flushes: Reopened() gives a store holding only the flushed values.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    bool Flush() override;

    // Makes every later Flush fail (as a full disk would) until cleared.
    void SetFlushFails(bool fails) { flushFails_ = fails; }
    // As a store whose file could not be read at open: nothing is saved for the rest of the run.
    void SetSavingOff(std::string reason) { TurnSavingOff(std::move(reason)); }
    int FlushCount() const { return flushCount_; }
    std::unique_ptr<MemoryPreferenceStore> Reopened() const;

  private:
    Values flushed_;
    bool flushFails_ = false;
    int flushCount_ = 0;
};

}  // namespace platform
