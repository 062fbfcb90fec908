/*
 * Turns a request path and the client's Accept-Encoding into the file to send, its content type,
 * its encoding and its cache rule. The path is checked as text before the disk is touched, then
 * the plain file must exist, and only then is a compressed copy beside it considered. An empty
 * result stands for every refusal alike, which the server answers with 404. Nothing is kept
 * between calls, and file contents are not read here.
 */
#include "static_site.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace time_service {
namespace {

// The result is a view into the caller's characters, so it is valid only as long as they are.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The size check comes first because std::equal takes no end for b and would read past a shorter
// one. The casts are needed since std::tolower is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The q value of one "coding;q=0.5" entry (1 without one; 0 for one that is not a number).
double Quality(std::string_view parameters) {
    while (!parameters.empty()) {
        const std::size_t semicolon = parameters.find(';');
        // With no semicolon left, find gives npos and substr takes the whole remainder.
        const std::string_view parameter = Trim(parameters.substr(0, semicolon));
        parameters =
            semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            // strtod needs a terminated string, which a view into the header is not, hence the
            // copy.
            const std::string value(Trim(parameter.substr(2)));
            char* end = nullptr;
            const double q = std::strtod(value.c_str(), &end);
            // The whole value must parse: "0.5" gives 0.5, while "0.5x" and an empty value give 0,
            // which counts as a refusal.
            return end != nullptr && *end == '\0' && !value.empty() ? q : 0.0;
        }
    }
    return 1.0;
}

std::string TypeOf(const std::filesystem::path& file) {
    // The count must match the rows: a larger one would leave empty pairs, and a file without an
    // extension would match one and get an empty type.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
        {".ico", "image/x-icon"},
    }};
    const std::string extension = file.extension().string();
    for (const auto& [ext, type] : kTypes) {
        if (extension == ext) return std::string(type);
    }
    return "application/octet-stream";
}

// The error_code overload makes a missing or unreadable path plain false instead of an exception.
bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool HasContentHash(std::string_view name) {
    // NAME.<16 hex digits>.EXT
    const std::size_t last = name.rfind('.');
    // 17 is the dot plus the 16 digits that must precede the last dot. In
    // "app.0123456789abcdef.js" the last dot is at 20, the digits start at 4 and the other dot is
    // at 3.
    if (last == std::string_view::npos || last < 17) return false;
    const std::string_view hash = name.substr(last - 16, 16);
    return name[last - 17] == '.' && std::all_of(hash.begin(), hash.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
    // -1 means not listed, which differs from a listed q of 0.
    double named = -1.0;
    double any = -1.0;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view entry = acceptEncoding.substr(0, comma);
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view{} : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = entry.find(';');
        const std::string_view name = Trim(entry.substr(0, semicolon));
        const double q = semicolon == std::string_view::npos ? 1.0 : Quality(entry.substr(semicolon + 1));
        if (SameLetters(name, coding)) named = q;
        if (name == "*") any = q;
    }
    // A coding's own entry beats "*" wherever it stands: "gzip;q=0, *" refuses gzip but accepts
    // br. An empty header accepts neither.
    return named >= 0.0 ? named > 0.0 : any > 0.0;
}

std::optional<StaticFile> ChooseStaticFile(const std::filesystem::path& root, std::string_view urlPath,
                                           std::string_view acceptEncoding) {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    std::string relative(urlPath.substr(1));
    // "/" becomes "index.html" and "/a/" becomes "a/index.html".
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // Each part must be a plain name: no "..", no hidden file, no empty part, no backslash.
    std::string_view rest = relative;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part.front() == '.' || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    // Joining must follow the checks: a relative part that began with a slash would replace root
    // altogether, and the empty-part test has already refused it.
    const std::filesystem::path file = root / relative;
    // The compressed copies are only ever sent in place of their file.
    const std::string extension = file.extension().string();
    if (extension == ".br" || extension == ".gz" || !IsFile(file)) return std::nullopt;

    // Type and cache rule come from the plain file's name, since "app.js.br" would otherwise be
    // typed by its last extension.
    StaticFile chosen{file, TypeOf(file), "", ""};
    // Hashed names never change; the rest (the page, the service worker, the manifest) is asked
    // again each time, cheaply, so a new version shows at once.
    chosen.cacheControl =
        HasContentHash(file.filename().string()) ? "public, max-age=31536000, immutable" : "no-cache";
    // The order is the preference: br wins whenever it is accepted and its copy exists, as q
    // values are only tested against zero. With no usable copy the plain file stays chosen and
    // contentEncoding stays empty.
    for (const char* coding : {"br", "gzip"}) {
        const std::filesystem::path copy = file.string() + (coding == std::string_view("br") ? ".br" : ".gz");
        if (AcceptsEncoding(acceptEncoding, coding) && IsFile(copy)) {
            chosen.file = copy;
            chosen.contentEncoding = coding;
            break;
        }
    }
    return chosen;
}

}  // namespace time_service
