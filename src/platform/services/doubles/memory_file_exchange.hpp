#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/file_exchange.hpp"

namespace platform {

// Files kept in memory, for tests, behaving as the browser's do: an offered file is recorded, a
// pick is answered in a later Pump with what the test put in the player's hand, and a file larger
// than kMaxBytes is refused as the page refuses it.
class MemoryFileExchange final : public FileExchange {
  public:
    struct Offered {
        std::string name;
        std::string mimeType;
        std::string text;
    };

    bool Offer(std::string_view fileName, std::string_view mimeType, std::string_view text) override {
        offered_.push_back({std::string(fileName), std::string(mimeType), std::string(text)});
        return true;
    }
    void Choose(std::function<void(std::optional<std::string>)> done) override { waiting_ = std::move(done); }
    void Pump() override {
        if (!waiting_ || !answered_) return;
        auto done = std::exchange(waiting_, nullptr);
        std::optional<std::string> text = std::exchange(picked_, std::nullopt);
        answered_ = false;
        if (text && text->size() > kMaxBytes) text.reset();
        done(std::move(text));
    }
    void Restart() override { ++restarts_; }

    // The player picks this file (nullopt: cancels) when the game next asks, or now if it waits.
    void Pick(std::optional<std::string> text) {
        picked_ = std::move(text);
        answered_ = true;
    }
    bool Asking() const { return static_cast<bool>(waiting_); }
    const std::vector<Offered>& OfferedFiles() const { return offered_; }
    int Restarts() const { return restarts_; }

  private:
    std::vector<Offered> offered_;
    std::function<void(std::optional<std::string>)> waiting_;
    std::optional<std::string> picked_;
    bool answered_ = false;
    int restarts_ = 0;
};

}  // namespace platform
