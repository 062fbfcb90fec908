/*
 * Turns request bodies and tokens into plain structs, or into a text saying why they were refused.
 * Each body parser first gets a JSON object, then takes out its fields one by one and stops at the
 * first bad one. The token parsers check shape only; comparing the mac with the signing key is
 * left to the caller, who rebuilds the signed text with SessionTokenText or TicketTokenText. No
 * state is kept between calls.
 */
#include "requests.hpp"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace services {
namespace {

using nlohmann::json;

constexpr std::size_t kMinSecret = 32;
constexpr std::size_t kMaxSecret = 128;
// Counted in UTF-8 characters by CleanName, while the limits passed to Text count bytes.
constexpr std::size_t kMaxName = 24;
constexpr std::size_t kMaxId = 64;
// Has to equal the length of the codes the service hands out, kTransferCodeLength in service.cpp,
// or no code could be redeemed.
constexpr std::size_t kCodeLength = 12;
constexpr std::size_t kMacLength = 64;

// Parsing runs with exceptions off, so broken JSON comes back as a discarded value. Valid JSON of
// another kind, such as an array, is turned away too, because the callers look fields up by name.
std::optional<json> Object(std::string_view body) {
    json value = json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// A string field within bounds; nullopt when absent or of another type.
std::optional<std::string> Text(const json& object, const char* name, std::size_t maxSize) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    std::string value = it->get<std::string>();
    if (value.size() > maxSize) return std::nullopt;
    return value;
}

// The space is refused along with control characters and DEL. The cast matters where char is
// signed: a byte of 0x80 or above would otherwise be negative and count as a control character.
bool Printable(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Lower case only, so a mac has one accepted spelling.
bool Hex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Reads a positive decimal number that has exactly one spelling. That matters because the mac is
// checked over text rebuilt from the number: "007" would come back as "7". Eighteen digits fit a
// signed 64-bit integer, so overflow can't occur; "-5" is stopped by the value check and "12x" by
// the end pointer.
std::optional<std::int64_t> Number(std::string_view text) {
    if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

std::optional<std::string> Secret(const json& object) {
    auto secret = Text(object, "device_secret", kMaxSecret);
    if (!secret || secret->size() < kMinSecret || !Printable(*secret)) return std::nullopt;
    return secret;
}

}  // namespace

// Walks the name one UTF-8 character at a time and keeps what came before the first malformed one.
// Dropped control characters don't count towards the limit, but spaces do, since trimming comes
// last: 24 spaces followed by "Ana" give an empty name.
std::string CleanName(std::string_view name) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < kMaxName;) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14,
        // so three. A stray continuation byte such as 0x80 matches none and gives 0.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > name.size()) break;  // not UTF-8: stop there
        bool whole = true;
        for (std::size_t k = 1; k < length; ++k)
            whole = whole && (static_cast<unsigned char>(name[i + k]) >> 6) == 2;
        if (!whole) break;
        if (length > 1 || (c >= 0x20 && c != 0x7F)) {
            out.append(name.substr(i, length));
            ++characters;
        }
        i += length;
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

Parsed<SignIn> ParseSignIn(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::string("the body is not a JSON object");
    SignIn in;
    const auto secret = Secret(*object);
    if (!secret) return std::string("device_secret must be 32 to 128 printable characters");
    in.deviceSecret = *secret;
    if (object->contains("name")) {
        const auto name = Text(*object, "name", 256);
        if (!name) return std::string("name must be a string");
        in.name = CleanName(*name);
    }
    return in;
}

// The 64 bytes allowed for the raw text leave room for separators: "abcd-efgh jkmn" becomes
// "ABCDEFGHJKMN", which has the required 12. The service looks codes up by hash, so one leftover
// dash would match nothing.
Parsed<Redeem> ParseRedeem(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::string("the body is not a JSON object");
    Redeem in;
    auto code = Text(*object, "code", 64);
    if (!code) return std::string("code must be a string");
    // Typed by a person: case, spaces and dashes do not matter.
    for (const char c : *code) {
        if (c == ' ' || c == '-') continue;
        in.code.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    if (in.code.size() != kCodeLength) return std::string("code must have 12 characters");
    const auto secret = Secret(*object);
    if (!secret) return std::string("device_secret must be 32 to 128 printable characters");
    in.deviceSecret = *secret;
    return in;
}

Parsed<TicketRequest> ParseTicketRequest(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::string("the body is not a JSON object");
    const auto board = Text(*object, "board", kMaxId);
    if (!board || board->empty()) return std::string("board must be a board's code");
    return TicketRequest{*board};
}

// Checks go from cheap to costly: the log's text length is bounded before it is decoded from
// base64, and the frame limit is handed on to the decoder.
Parsed<ScoreReport> ParseScoreReport(std::string_view body, std::size_t maxFrames) {
    const auto object = Object(body);
    if (!object) return std::string("the body is not a JSON object");
    ScoreReport in;
    const auto ticket = Text(*object, "ticket", 128);
    if (!ticket) return std::string("ticket must be a string");
    in.ticket = *ticket;
    const auto score = object->find("score");
    if (score == object->end() || !score->is_number_integer())
        return std::string("score must be a whole number");
    // JSON integers from 2^63 up to 2^64 - 1 turn negative in this conversion, so the range check
    // below refuses them as well.
    in.score = score->get<std::int64_t>();
    if (in.score < 0 || in.score > 1'000'000'000) return std::string("score out of range");
    const auto log = Text(*object, "log", 16 * maxFrames + 64);
    if (!log) return std::string("log must be a base64 string within the length limit");
    const auto bytes = tolvane::DecodeBase64(*log);
    if (!bytes) return std::string("log is not base64");
    auto decoded = tolvane::MatchLog::Decode(*bytes, maxFrames);
    if (!decoded) return std::string("log is malformed, too long, or has a step outside the frame bounds");
    in.log = std::move(*decoded);
    return in;
}

Parsed<Progress> ParseProgress(std::string_view body) {
    const auto object = Object(body);
    if (!object) return std::string("the body is not a JSON object");
    Progress in;
    const auto id = Text(*object, "id", kMaxId);
    if (!id || id->empty()) return std::string("id must be an achievement's code");
    in.id = *id;
    const auto percent = object->find("percent");
    if (percent == object->end() || !percent->is_number()) return std::string("percent must be a number");
    in.percent = percent->get<double>();
    // The test for finite values is needed beside the bounds because both comparisons are false
    // for NaN.
    if (!std::isfinite(in.percent) || in.percent < 0.0 || in.percent > 100.0)
        return std::string("percent must lie from 0 to 100");
    return in;
}

// Used both when a token is issued and when its mac is checked, so a change of format invalidates
// the tokens already out. The "s1." and "t1." prefixes are part of the signed text, which keeps a
// session's mac from fitting a ticket under the same key.
std::string SessionTokenText(std::int64_t session, std::int64_t expires) {
    return "s1." + std::to_string(session) + "." + std::to_string(expires);
}

std::string TicketTokenText(std::int64_t ticket) {
    return "t1." + std::to_string(ticket);
}

// With "s1.42.1700000000.<mac>" the text after the prefix has its dots at 2 and 13, so the second
// number is the 10 characters from position 3. A further dot would land in the mac, where Hex
// refuses it.
Parsed<SessionToken> ParseSessionToken(std::string_view token) {
    const std::string_view kPrefix = "s1.";
    if (token.size() > 128 || token.substr(0, kPrefix.size()) != kPrefix)
        return std::string("malformed token");
    token.remove_prefix(kPrefix.size());
    const auto dot1 = token.find('.');
    if (dot1 == std::string_view::npos) return std::string("malformed token");
    const auto dot2 = token.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos) return std::string("malformed token");
    const auto session = Number(token.substr(0, dot1));
    const auto expires = Number(token.substr(dot1 + 1, dot2 - dot1 - 1));
    const std::string_view mac = token.substr(dot2 + 1);
    if (!session || !expires || mac.size() != kMacLength || !Hex(mac)) return std::string("malformed token");
    return SessionToken{*session, *expires, std::string(mac)};
}

// The scheme must match exactly, with its capital and one space; a missing header fails here too
// and gives the same answer.
Parsed<SessionToken> ParseBearer(std::string_view header) {
    const std::string_view kScheme = "Bearer ";
    if (header.substr(0, kScheme.size()) != kScheme) return std::string("sign in first");
    return ParseSessionToken(header.substr(kScheme.size()));
}

Parsed<TicketToken> ParseTicketToken(std::string_view token) {
    const std::string_view kPrefix = "t1.";
    if (token.size() > 128 || token.substr(0, kPrefix.size()) != kPrefix)
        return std::string("malformed ticket");
    token.remove_prefix(kPrefix.size());
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::string("malformed ticket");
    const auto ticket = Number(token.substr(0, dot));
    const std::string_view mac = token.substr(dot + 1);
    if (!ticket || mac.size() != kMacLength || !Hex(mac)) return std::string("malformed ticket");
    return TicketToken{*ticket, std::string(mac)};
}

}  // namespace services
