/*
 * Fills a Settings from named text values, which the caller's lookup supplies, and stops at the
 * first one it rejects with the reason as the result. For a plain field, a name the lookup does
 * not answer keeps the value already there, so the defaults come from the struct. Boards and
 * achievement codes fall back to the game's own data instead. Fields set before a rejection stay
 * changed.
 */
#include "settings.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "social/placares_manager.hpp"

namespace services {
namespace {

// Empty parts are dropped but spaces are kept: "a,, b" gives "a" and " b".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// An absent setting counts as success and leaves `out` untouched; `problem` is written only on
// failure.
bool ReadNumber(const Lookup& lookup, const std::string& name, long low, long high, auto& out,
                std::string& problem) {
    const auto text = lookup(name);
    if (!text) return true;
    long value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that is no digit, so "80x" parses as 80 and only the
    // end check rejects it. Empty text, a leading space or a "+" fails through `ec`.
    if (ec != std::errc{} || end != text->data() + text->size() || value < low || value > high) {
        problem =
            name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = static_cast<std::remove_reference_t<decltype(out)>>(value);
    return true;
}

// The achievement codes the game reports: those of its definitions resource.
std::vector<std::string> AchievementCodes(const std::string& assets) {
    // A file that cannot be opened leaves the text empty, which gives an empty list and no error.
    std::ifstream in(assets + "/XML/conquistas.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::vector<std::string> codes;
    const std::string key = "codigoGoogleGames=\"";
    for (auto at = xml.find(key); at != std::string::npos; at = xml.find(key, at)) {
        at += key.size();
        const auto end = xml.find('"', at);
        if (end == std::string::npos) break;
        const std::string code = xml.substr(at, end - at);
        const bool plain =
            !code.empty() && code.size() <= 64 &&
            code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") ==
                std::string::npos;
        if (plain) codes.push_back(code);
        // Resuming at the closing quote keeps the next search out of the value just read.
        at = end;
    }
    return codes;
}

}  // namespace

std::optional<std::string> ReadSettings(const Lookup& lookup, Settings& s) {
    if (auto v = lookup("TOLVANE_SERVICES_DATABASE")) s.database = *v;
    if (auto v = lookup("TOLVANE_SERVICES_KEY")) s.signingKey = *v;
    // An unset key is still empty here, so this one test refuses both a missing and a short key.
    if (s.signingKey.size() < 32)
        return "TOLVANE_SERVICES_KEY must be set to a secret of at least 32 characters";
    if (auto v = lookup("TOLVANE_SERVICES_ADDRESS")) s.address = *v;
    if (auto v = lookup("TOLVANE_SERVICES_ORIGINS")) s.allowedOrigins = SplitList(*v);
    // Must be settled before the achievements below, whose fallback reads from this folder.
    s.assets = TOLVANE_SOURCE_ASSETS;
    if (auto v = lookup("TOLVANE_SERVICES_ASSETS")) s.assets = *v;

    std::string problem;
    if (!ReadNumber(lookup, "TOLVANE_SERVICES_PORT", 0, 65535, s.port, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_THREADS", 1, 256, s.threads, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_MAX_BODY", 1024, 64L << 20, s.maxBody, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_MAX_LOG_FRAMES", 1, 10'000'000, s.maxLogFrames, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_SESSION_SECONDS", 1, 90L * 86400, s.sessionSeconds, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_TICKET_SECONDS", 1, 7L * 86400, s.ticketSeconds, problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_RATE_ACCOUNT", 1, 1'000'000, s.requestsPerMinuteAccount,
                    problem) ||
        !ReadNumber(lookup, "TOLVANE_SERVICES_RATE_ADDRESS", 1, 1'000'000, s.requestsPerMinuteAddress,
                    problem))
        return problem;

    // The boards: the game's own table unless the setting names others ("P01=Porto,...").
    if (auto v = lookup("TOLVANE_SERVICES_BOARDS")) {
        // A setting that is present but empty adds no boards, and the game's table is not used.
        for (const std::string& pair : SplitList(*v)) {
            const auto eq = pair.find('=');
            // Both sides must be non-empty: "P01=" has eq 3 and size 4, so it is refused.
            if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size())
                return "TOLVANE_SERVICES_BOARDS must list code=Level pairs";
            // Only the first "=" splits, and a repeated code keeps its last level.
            s.boards[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
    } else {
        const tolvane::PlacaresManager table(nullptr);
        for (const tolvane::Placar& placar : table.GetPlacares())
            s.boards[placar.GetCodigoDaPlataformaSocial()] = placar.nomeNivel;
    }
    if (auto v = lookup("TOLVANE_SERVICES_ACHIEVEMENTS")) {
        s.achievements = SplitList(*v);
    } else {
        s.achievements = AchievementCodes(s.assets);
    }
    return std::nullopt;
}

}  // namespace services
