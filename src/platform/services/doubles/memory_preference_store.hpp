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
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;
    std::vector<std::string> Keys() const override;

    // Makes every later Flush fail (as a full disk would) until cleared.
    void SetFlushFails(bool fails) { flushFails_ = fails; }
    int FlushCount() const { return flushCount_; }
    std::unique_ptr<MemoryPreferenceStore> Reopened() const;

  protected:
    const PreferenceValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PreferenceValue value) override;

  private:
    using Values = std::map<std::string, PreferenceValue, std::less<>>;
    Values values_;
    Values flushed_;
    bool flushFails_ = false;
    int flushCount_ = 0;
};

}  // namespace platform
