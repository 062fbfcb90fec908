#include "platform/render/picture_table.hpp"

namespace platform {

void PictureTable::Register(std::string name, std::shared_ptr<Texture> picture) {
    pictures_[std::move(name)] = std::move(picture);
}

const std::shared_ptr<Texture>& PictureTable::Find(std::string_view name) const {
    static const std::shared_ptr<Texture> kNone;
    const auto found = pictures_.find(name);
    return found != pictures_.end() ? found->second : kNone;
}

}  // namespace platform
