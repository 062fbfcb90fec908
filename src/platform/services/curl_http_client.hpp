#pragma once

#include <memory>
#include <vector>

#include "platform/services/http_client.hpp"

namespace platform {

// HTTP and HTTPS GETs on libcurl's multi interface: one multi handle, one easy handle per request,
// driven by Pump without ever waiting. Only http and https; a redirect is not followed (its 3xx is
// the answer, which fails like any status outside 2xx). A reply's body past maxReplyBytes, or a
// head past 32 KiB, stops the transfer: "reply too large".
class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    // Requests still running are cancelled and finish with the error "cancelled".
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url, HttpOptions options = {}) override;
    void Pump() override;
    std::size_t ActiveCount() const override { return transfers_.size(); }

  private:
    struct Transfer;
    struct Multi;

    void Finish(Transfer& transfer, int result);
    void Remove(Transfer& transfer);

    std::unique_ptr<Multi> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
