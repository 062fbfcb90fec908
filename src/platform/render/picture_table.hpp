#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/texture.hpp"

namespace platform {

// The game's pictures by name (splash art, icons, panels), made by content at start-up. UI images
// name their picture; every backend draws from this one table.
class PictureTable {
  public:
    // Replaces a picture of the same name.
    void Register(std::string name, std::shared_ptr<Texture> picture);
    // Null when no picture has that name.
    const std::shared_ptr<Texture>& Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }
    std::size_t Count() const { return pictures_.size(); }

  private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> pictures_;
};

}  // namespace platform
