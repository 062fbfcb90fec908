#include "platform/services/curl_handles.hpp"

#include <mutex>

#include "platform/core/log.hpp"

namespace platform {

void InitializeCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Write("http: libcurl could not initialize; requests will fail");
        }
    });
}

}  // namespace platform
