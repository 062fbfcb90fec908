#pragma once

#include <memory>
#include <vector>

#include "platform/services/http_client.hpp"

namespace platform {

// GETs through the browser's fetch, started at once and never waited for: the page's script runs
// them between frames, and Pump (at the frame's step 2, like the desktop's client) takes the
// finished ones and marks their requests done, so a reply always arrives in the same place of
// the frame. Relative URLs are the page's own origin's. Only http and https are fetched;
// redirects are the browser's to follow. The caps are the desktop client's: a body past
// maxReplyBytes, or a head past 32 KiB, stops the transfer with "reply too large"; the head is
// counted from the headers the browser lets a page see. The browser gives no separate connect
// time, so the total timeout bounds the whole request. Browser build only.
class FetchHttpClient final : public HttpClient {
  public:
    FetchHttpClient() = default;
    // Requests still running are aborted and finish with the error "cancelled".
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url, HttpOptions options = {}) override;
    void Pump() override;
    std::size_t ActiveCount() const override { return transfers_.size(); }

  private:
    struct Transfer {
        std::weak_ptr<WebRequest> request;
        int id = 0;  // the script's number for it
    };

    std::vector<Transfer> transfers_;
};

}  // namespace platform
