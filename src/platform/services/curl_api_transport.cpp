#include "platform/services/curl_api_transport.hpp"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/services/curl_handles.hpp"

namespace platform {
namespace {

struct Reply {
    std::string body;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

}  // namespace

CurlApiTransport::CurlApiTransport(Timeouts timeouts) : timeouts_(timeouts) {
    InitializeCurlOnce();
    worker_ = std::thread([this] { Run(); });
}

CurlApiTransport::~CurlApiTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CurlApiTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    const std::uint64_t id = nextId_++;
    completions_.emplace(id, std::move(done));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, std::move(call)});
    }
    wake_.notify_one();
}

void CurlApiTransport::Pump() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (Finished& finished : ready) {
        const auto found = completions_.find(finished.id);
        if (found == completions_.end()) continue;
        std::function<void(ApiAnswer)> done = std::move(found->second);
        completions_.erase(found);
        if (done) done(std::move(finished.answer));
    }
}

void CurlApiTransport::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        ApiAnswer answer = Perform(job.call);
        std::lock_guard lock(mutex_);
        finished_.push_back(Finished{job.id, std::move(answer)});
    }
}

ApiAnswer CurlApiTransport::Perform(const ApiCall& call) {
    ApiAnswer answer;
    std::unique_ptr<CURL, CleanupEasy> easy(curl_easy_init());
    if (!easy) {
        answer.error = "cannot start the transfer";
        return answer;
    }
    Reply reply;
    reply.stopping = &stopping_;
    std::array<char, CURL_ERROR_SIZE> error{};
    std::unique_ptr<curl_slist, FreeList> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown != nullptr) {
            (void)headers.release();
            headers.reset(grown);
        }
    };
    addHeader("Accept: application/json");
    if (call.method == "POST") addHeader("Content-Type: application/json");
    if (!call.bearer.empty()) addHeader("Authorization: Bearer " + call.bearer);

    // A reply past the cap stops the transfer, so memory stays bounded whatever the server sends.
    auto onData = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto& into = *static_cast<Reply*>(user);
        const std::size_t bytes = size * count;
        if (bytes > kMaxApiReplyBytes - into.body.size()) {
            into.tooLarge = true;
            return 0;
        }
        into.body.append(data, bytes);
        return bytes;
    };
    // Ends a transfer at once when the game goes away, rather than at its timeout.
    auto onProgress = +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<Reply*>(user)->stopping->load() ? 1 : 0;
    };

    bool ready = true;
    auto set = [&](CURLoption option, auto value) {
        if (ready && curl_easy_setopt(easy.get(), option, value) != CURLE_OK) ready = false;
    };
    set(CURLOPT_URL, call.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_WRITEFUNCTION, onData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&reply));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, onProgress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&reply));
    set(CURLOPT_ERRORBUFFER, error.data());
    if (call.method == "POST") {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, call.body.c_str());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
    }
    if (!ready) {
        answer.error = "cannot set up the transfer";
        return answer;
    }
    const CURLcode result = curl_easy_perform(easy.get());
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK) {
        answer.status = status;
        answer.body = std::move(reply.body);
        return answer;
    }
    if (reply.tooLarge) {
        answer.error = "reply too large";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        answer.error = "timeout";
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
        answer.error = "cancelled";
    } else {
        answer.error = error.front() != '\0' ? error.data() : curl_easy_strerror(result);
    }
    return answer;
}

}  // namespace platform
