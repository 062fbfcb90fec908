#pragma once

#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/texture.hpp"

namespace platform {

// Pictures made together, by name, often on another thread.
using PictureBatch = std::vector<std::pair<std::string, std::shared_ptr<Texture>>>;

// The game's pictures by name (splash art, icons, panels), made by content. UI images name their
// picture; every backend draws from this one table. Pictures drawn on another thread arrive as a
// batch that the table takes over on its own (the main) thread: as soon as it is ready, or when a
// name it does not know yet is asked for, which then waits for the batches still being drawn. So a
// picture asked for early is the same picture, only later.
class PictureTable {
  public:
    PictureTable() = default;
    PictureTable(PictureTable&&) noexcept = default;
    PictureTable& operator=(PictureTable&&) noexcept = default;
    PictureTable(const PictureTable&) = delete;
    PictureTable& operator=(const PictureTable&) = delete;
    // Waits for the batches still being drawn: what they hold may refer to nothing else.
    ~PictureTable() = default;

    // Replaces a picture of the same name, one from a batch included.
    void Register(std::string name, std::shared_ptr<Texture> picture);
    // A batch on its way; a picture registered by name wins over one of the same name in it.
    void Expect(std::future<PictureBatch> batch);
    // Null when no picture has that name, once every expected batch has arrived.
    const std::shared_ptr<Texture>& Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Taken over already: never waits.
    bool Holds(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }
    // Every picture, the expected ones included (waits for them).
    std::size_t Count() const;
    // Takes over the batches that are ready, without waiting for any other.
    void TakeReady() const;
    // Batches expected that have not been taken over yet.
    std::size_t Expected() const { return expected_.size(); }

  private:
    void Take(std::size_t index) const;

    mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> pictures_;
    mutable std::deque<std::future<PictureBatch>> expected_;
};

}  // namespace platform
