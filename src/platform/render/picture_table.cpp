#include "platform/render/picture_table.hpp"

#include <chrono>

namespace platform {

void PictureTable::Register(std::string name, std::shared_ptr<Texture> picture) {
    pictures_.insert_or_assign(std::move(name), std::move(picture));
}

void PictureTable::Expect(std::future<PictureBatch> batch) {
    if (batch.valid()) expected_.push_back(std::move(batch));
}

void PictureTable::Take(std::size_t index) const {
    std::future<PictureBatch> batch = std::move(expected_[index]);
    expected_.erase(expected_.begin() + static_cast<std::ptrdiff_t>(index));
    // A name already here was registered by hand and stays.
    for (auto& [name, picture] : batch.get()) pictures_.try_emplace(std::move(name), std::move(picture));
}

void PictureTable::TakeReady() const {
    for (std::size_t i = 0; i < expected_.size();) {
        if (expected_[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Take(i);
        } else {
            ++i;
        }
    }
}

const std::shared_ptr<Texture>& PictureTable::Find(std::string_view name) const {
    static const std::shared_ptr<Texture> kNone;
    auto found = pictures_.find(name);
    if (found == pictures_.end() && !expected_.empty()) {
        TakeReady();
        found = pictures_.find(name);
    }
    // Not drawn yet: wait for the batches in the order they were expected.
    while (found == pictures_.end() && !expected_.empty()) {
        Take(0);
        found = pictures_.find(name);
    }
    return found != pictures_.end() ? found->second : kNone;
}

std::size_t PictureTable::Count() const {
    while (!expected_.empty()) Take(0);
    return pictures_.size();
}

}  // namespace platform
