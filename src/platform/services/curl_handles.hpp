#pragma once

#include <curl/curl.h>

#include <memory>

namespace platform {

// libcurl's process-wide start, made once by whichever client asks first (it is not safe to make
// beside running transfers); a failure is logged and every request then fails.
void InitializeCurlOnce();

struct CleanupEasy {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct FreeList {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace platform
