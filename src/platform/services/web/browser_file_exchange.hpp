#pragma once

#include "platform/services/file_exchange.hpp"

namespace platform {

// The page's downloads and file picker: Offer downloads a Blob through a link, Choose opens an
// <input type=file> and reads the picked file's text, Restart reloads the page. The browser lets
// a page do either only soon after the player's tap, which is when the game asks. Browser only.
class BrowserFileExchange final : public FileExchange {
  public:
    bool Offer(std::string_view fileName, std::string_view mimeType, std::string_view text) override;
    void Choose(std::function<void(std::optional<std::string>)> done) override;
    void Pump() override;
    void Restart() override;

  private:
    std::function<void(std::optional<std::string>)> waiting_;
};

}  // namespace platform
