#include "platform/services/web/storage_area.hpp"

#include "platform/core/utc_stamp.hpp"

#include <array>
#include <chrono>
#include <ctime>
#include <utility>

namespace platform {
namespace {}  // namespace

bool MoveAside(StorageArea& area, std::string_view from, std::string_view asideBase, std::string& target,
               std::string& error) {
    const std::string base = std::string(asideBase) + "." + UtcStamp();
    target = base;
    for (int n = 2; area.Get(target).has_value(); ++n) target = base + "-" + std::to_string(n);
    return area.Move(from, target, error);
}

std::optional<StorageArea::Stored> MemoryStorageArea::Get(std::string_view key) const {
    if (!available_) return std::nullopt;
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemoryStorageArea::Set(std::string_view key, std::string_view text, std::string& error) {
    if (!available_ || full_) {
        error = available_ ? std::string(kFull) : "no storage";
        return false;
    }
    values_.insert_or_assign(std::string(key), Stored{std::string(text), true});
    return true;
}

void MemoryStorageArea::Remove(std::string_view key) {
    if (!available_) return;
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

bool MemoryStorageArea::Move(std::string_view from, std::string_view to, std::string& error) {
    auto found = values_.find(from);
    if (!available_ || found == values_.end()) {
        error = available_ ? "nothing to move" : "no storage";
        return false;
    }
    if (full_) {
        error = std::string(kFull);
        return false;
    }
    Stored value = std::move(found->second);
    values_.erase(found);
    values_.insert_or_assign(std::string(to), std::move(value));
    return true;
}

std::vector<std::string> MemoryStorageArea::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!available_) return keys;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

void MemoryStorageArea::PutUnreadable(std::string key, std::string lossyText) {
    values_.insert_or_assign(std::move(key), Stored{std::move(lossyText), false});
}

}  // namespace platform
