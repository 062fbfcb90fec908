#pragma once

#include "platform/services/web/storage_area.hpp"

namespace platform {

// The page's window.localStorage. Every call is synchronous; a browser that refuses the storage
// (switched off, a sandboxed frame) makes it unavailable, and a full one refuses Set. Browser
// build only.
class BrowserLocalStorage final : public StorageArea {
  public:
    bool Available() const override;
    std::optional<Stored> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string_view text, std::string& error) override;
    void Remove(std::string_view key) override;
    bool Move(std::string_view from, std::string_view to, std::string& error) override;
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const override;
};

}  // namespace platform
