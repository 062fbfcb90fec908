#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How the local service serves the browser build's site: which file answers a path, in which
// encoding, and how long a browser may keep it.
namespace time_service {

struct StaticFile {
    std::filesystem::path file;  // what to send: the file itself, or its .br / .gz copy
    std::string contentType;
    std::string contentEncoding;  // "br", "gzip" or empty
    std::string cacheControl;
};

// A name with a content hash in it ("tolvane.0123456789abcdef.wasm") never changes what it holds.
bool HasContentHash(std::string_view name);

// The file of `root` that answers `urlPath` ("/" is index.html), or nothing for a path that climbs
// out of the folder, names a hidden or compressed copy directly, or names no file. A copy compressed
// beside the file is chosen when `acceptEncoding` takes it (brotli before gzip); a client that
// refuses an encoding with q=0 does not get it.
std::optional<StaticFile> ChooseStaticFile(const std::filesystem::path& root, std::string_view urlPath,
                                           std::string_view acceptEncoding);

// Whether an Accept-Encoding header takes `coding` ("br", "gzip"): named, or "*", with q above 0.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace time_service
