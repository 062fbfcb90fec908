#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/http_client.hpp"

namespace platform {

// What the fake answers for one URL.
struct FakeReply {
    long status = 200;
    std::string text;
    // Set: the transfer fails with this error (as "timeout" or a refused connection would).
    std::optional<std::string> failure;
    // The request is done during this many-th Pump after Get (1: the next one). 0 or less: never.
    int afterPumps = 1;

    static FakeReply Text(std::string text, long status = 200) { return {status, std::move(text), {}, 1}; }
    static FakeReply Failure(std::string error) { return {0, {}, std::move(error), 1}; }
    FakeReply& AfterPumps(int pumps) {
        afterPumps = pumps;
        return *this;
    }
    FakeReply& Never() { return AfterPumps(0); }
};

// Scripted HTTP for tests: replies per URL, recorded requests, no network. A URL without a script
// fails with "no scripted reply". Like the real client it honours maxReplyBytes.
class FakeHttpClient final : public HttpClient {
  public:
    void SetReply(std::string url, FakeReply reply);
    const std::vector<std::string>& RequestedUrls() const { return requested_; }

    std::shared_ptr<WebRequest> Get(std::string url, HttpOptions options = {}) override;
    void Pump() override;
    std::size_t ActiveCount() const override { return pending_.size(); }

  private:
    struct Pending {
        std::weak_ptr<WebRequest> request;
        FakeReply reply;
        std::size_t maxReplyBytes = 0;
        int pumpsLeft = 0;
    };

    std::map<std::string, FakeReply, std::less<>> replies_;
    std::vector<std::string> requested_;
    std::vector<Pending> pending_;
};

}  // namespace platform
