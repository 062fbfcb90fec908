#include "platform/services/http_client.hpp"

#include "platform/core/log.hpp"
#include "platform/services/url_for_log.hpp"

namespace platform {

void HttpClient::Complete(WebRequest& request, long status, std::string text) {
    request.done_ = true;
    request.status_ = status;
    request.text_ = std::move(text);
    if (status < 200 || status >= 300) {
        request.error_ = "HTTP " + std::to_string(status);
        Log::Write("http: GET " + UrlForLog(request.url_) + " answered " + std::to_string(status));
    }
}

void HttpClient::Fail(WebRequest& request, std::string error, long status) {
    request.done_ = true;
    request.status_ = status;
    request.text_.clear();
    request.error_ = std::move(error);
    Log::Write("http: GET " + UrlForLog(request.url_) + " failed: " + request.error_);
}

}  // namespace platform
