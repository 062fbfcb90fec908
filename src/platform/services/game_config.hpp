#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// Named values the game's logic reads from its settings: service addresses, store and account ids,
// codes. The application fills it from the settings file and the command line; the logic always
// passes its documented default, so an unset key never changes behaviour. Main thread only.
class GameConfig {
  public:
    // The value set for `key`, else `fallback`.
    std::string Get(std::string_view key, std::string_view fallback) const;
    bool Has(std::string_view key) const;
    void Set(std::string key, std::string value);

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
