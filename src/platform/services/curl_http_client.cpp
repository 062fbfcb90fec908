#include "platform/services/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/services/curl_handles.hpp"

namespace platform {
namespace {

// A head this long is no answer a client of ours waits for; libcurl's own limit is far larger,
// and reaching it costs megabytes and a long frame.
constexpr std::size_t kMaxHeadBytes = 32 * 1024;

}  // namespace

struct CurlHttpClient::Multi {
    CURLM* handle = nullptr;
    Multi() : handle(curl_multi_init()) {}
    ~Multi() {
        if (handle != nullptr) curl_multi_cleanup(handle);
    }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;
};

struct CurlHttpClient::Transfer {
    std::weak_ptr<WebRequest> request;
    std::unique_ptr<CURL, CleanupEasy> easy;
    std::string body;
    std::size_t maxBytes = 0;
    std::size_t headBytes = 0;  // the header lines of the response
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> error{};
};

CurlHttpClient::CurlHttpClient() {
    InitializeCurlOnce();
    multi_ = std::make_unique<Multi>();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& transfer : transfers_) {
        if (auto request = transfer->request.lock()) Fail(*request, "cancelled");
        curl_multi_remove_handle(multi_->handle, transfer->easy.get());
    }
    transfers_.clear();
}

std::shared_ptr<WebRequest> CurlHttpClient::Get(std::string url, HttpOptions options) {
    auto request = std::make_shared<WebRequest>(url);
    if (multi_->handle == nullptr) {
        Fail(*request, "the HTTP client could not start");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBytes = options.maxReplyBytes;
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (easy == nullptr) {
        Fail(*request, "cannot start the transfer");
        return request;
    }

    // Stops the transfer as soon as the reply outgrows the limit, so memory stays bounded even when
    // the server sends no length or lies about it.
    auto onData = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto& into = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes > into.maxBytes - into.body.size()) {
            into.tooLarge = true;
            return 0;  // anything short of `bytes` makes libcurl abort the transfer
        }
        into.body.append(data, bytes);
        return bytes;
    };
    auto onHeader = +[](char*, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto& into = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (bytes > kMaxHeadBytes - into.headBytes) {
            into.tooLarge = true;
            return 0;
        }
        into.headBytes += bytes;
        return bytes;
    };
    const auto limit = static_cast<curl_off_t>(
        std::min<std::uintmax_t>(options.maxReplyBytes, static_cast<std::uintmax_t>(INT64_MAX)));

    bool ready = true;
    auto set = [&](CURLoption option, auto value) {
        if (ready && curl_easy_setopt(easy, option, value) != CURLE_OK) ready = false;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for timeouts: we share the process with the game
    // Otherwise stopping a transfer whose name lookup is still running (dropped, timed out, or the
    // client going away) waits for the lookup to end, which freezes the frame for seconds when
    // DNS is slow; with this the lookup thread is left to finish and clean up by itself. Best
    // effort: a libcurl too old to know it still fetches.
    (void)curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // No redirect is followed: a captive portal answers with one to its own host, and its page
    // must not pass for the service's answer. A 3xx is then a status outside 2xx like any other.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, limit);  // refuses early when the server announces a larger reply
    set(CURLOPT_WRITEFUNCTION, onData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    set(CURLOPT_HEADERFUNCTION, onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(transfer.get()));
    set(CURLOPT_ERRORBUFFER, transfer->error.data());
    if (!ready) {
        Fail(*request, "cannot set up the transfer");
        return request;
    }
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
        Fail(*request, "cannot start the transfer");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void CurlHttpClient::Pump() {
    // Nobody waits for these any more: stop them rather than finish them.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (transfers_[i]->request.expired()) Remove(*transfers_[i]);
    }
    if (transfers_.empty()) return;

    int running = 0;
    curl_multi_perform(multi_->handle, &running);  // never waits; curl_multi_poll would
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [&](const auto& transfer) { return transfer->easy.get() == easy; });
        if (found == transfers_.end()) continue;
        Finish(**found, result);
        Remove(**found);
    }
}

void CurlHttpClient::Finish(Transfer& transfer, int result) {
    auto request = transfer.request.lock();
    if (!request) return;
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK) {
        Complete(*request, status, std::move(transfer.body));
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Fail(*request, "reply too large", status);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        Fail(*request, "timeout", status);
    } else {
        const bool described = transfer.error.front() != '\0';
        Fail(*request, described ? transfer.error.data() : curl_easy_strerror(static_cast<CURLcode>(result)),
             status);
    }
}

void CurlHttpClient::Remove(Transfer& transfer) {
    curl_multi_remove_handle(multi_->handle, transfer.easy.get());
    std::erase_if(transfers_, [&](const auto& held) { return held.get() == &transfer; });
}

}  // namespace platform
