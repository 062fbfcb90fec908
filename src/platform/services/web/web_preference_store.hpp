#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/preference_store.hpp"
#include "platform/services/web/storage_area.hpp"

namespace platform {

// Each preference under "tolvane." + key in a StorageArea (the browser's localStorage).
//
// The area holds text only, so the kind travels in the text, marked only where it must be: a
// string is stored as it is, so localStorage.getItem("tolvane.Save") is the saved record itself;
// an integer is stored as "#int:" and its decimal digits; a string that begins with '#' gets
// "#str:" in front so that it cannot pass for a marker. A value with an unknown marker, or one
// that is not text we can read back exactly, is damaged.
//
// As on the desktop everything is loaded at open and changes reach the area only at Flush. The
// desktop writes them in one transaction; here Flush writes every pending key in one synchronous
// run of the page's script, which nothing else on the page can interleave with, and each key is
// written whole or not at all. A damaged value is moved aside, as the desktop moves a damaged file
// aside, to "tolvane-damaged." + key + "." + UTC stamp, and the key starts absent.
class WebPreferenceStore final : public PreferenceStore {
  public:
    static constexpr std::string_view kPrefix = "tolvane.";
    static constexpr std::string_view kDamagedPrefix = "tolvane-damaged.";

    // Never fails: without a usable area the store works in memory and each Flush tries again.
    explicit WebPreferenceStore(std::shared_ptr<StorageArea> area);

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

  protected:
    void Store(std::string_view key, PreferenceValue value) override;

  private:
    bool Load();
    // Moves a damaged value aside; false (logged) when the area refused.
    bool MoveAside(const std::string& key, const std::string& reason);

    std::shared_ptr<StorageArea> area_;
    bool loaded_ = false;
    // Changes not yet written: a value to store, or nullopt for a deleted key.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> changes_;
    // DeleteAll since the last flush: the next one removes every stored key first.
    bool clearStored_ = false;
    // Damaged values that could not be moved aside yet; never written over until they are.
    std::map<std::string, std::string, std::less<>> stuck_;
};

// The stored text of a value, and back. DecodePreference gives nullopt, with the reason, for a
// damaged text.
std::string EncodePreference(const PreferenceValue& value);
std::optional<PreferenceValue> DecodePreference(std::string_view text, std::string& reason);

}  // namespace platform
