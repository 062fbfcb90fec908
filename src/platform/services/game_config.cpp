#include "platform/services/game_config.hpp"

namespace platform {

std::string GameConfig::Get(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

bool GameConfig::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void GameConfig::Set(std::string key, std::string value) {
    values_[std::move(key)] = std::move(value);
}

}  // namespace platform
