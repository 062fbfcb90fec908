#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// One GET, shared by the client that runs it and the caller that waits for it. Everything happens
// on the main thread: the client fills it in during Pump, the caller polls IsDone.
class WebRequest {
  public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    bool IsDone() const { return done_; }
    // The transfer completed and the server answered 2xx.
    bool Succeeded() const { return done_ && error_.empty() && status_ >= 200 && status_ < 300; }
    // The HTTP status; 0 when no answer arrived.
    long StatusCode() const { return status_; }
    const std::string& Text() const { return text_; }
    // Why it failed: the transfer's message, "timeout", "reply too large", or "HTTP <status>".
    const std::string& Error() const { return error_; }
    std::string_view Url() const { return url_; }

  private:
    friend class HttpClient;

    std::string url_;
    bool done_ = false;
    long status_ = 0;
    std::string text_;
    std::string error_;
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxReplyBytes = 64 * 1024;
};

// HTTP GETs that never block the frame. Main thread only.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    virtual std::shared_ptr<WebRequest> Get(std::string url, HttpOptions options = {}) = 0;
    // Once per frame: moves transfers along without waiting and marks finished ones done. A request
    // whose caller let go of it may be dropped here.
    virtual void Pump() = 0;
    // Requests started and not finished yet.
    virtual std::size_t ActiveCount() const = 0;

  protected:
    // How clients finish a request; failures also leave one log line.
    static void Complete(WebRequest& request, long status, std::string text);
    static void Fail(WebRequest& request, std::string error, long status = 0);
};

}  // namespace platform
