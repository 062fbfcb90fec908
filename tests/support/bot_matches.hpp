#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

// Reading what a run of the game logged, without std::regex (GCC 12's regex trips its own
// uninitialised-use warning in the optimised sanitizer builds).
namespace platform::test_support {

// The whole number that starts at `at` in `text`, if one does.
inline std::optional<int> NumberAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    if (end == at || end - at > 9) return std::nullopt;
    return std::stoi(std::string(text.substr(at, end - at)));
}

// The number between `before` and `after` at their first meeting in `text` ("after N tries").
inline std::optional<int> NumberBetween(std::string_view text, std::string_view before,
                                        std::string_view after) {
    for (std::size_t at = text.find(before); at != std::string_view::npos; at = text.find(before, at + 1)) {
        const std::size_t start = at + before.size();
        const std::optional<int> number = NumberAt(text, start);
        if (!number) continue;
        std::size_t end = start;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
        if (text.substr(end, after.size()) == after) return number;
    }
    return std::nullopt;
}

// A player well on, as the store keeps it: 1000 coins, two levels with stars and bests.
constexpr const char* kPlayerWellOn =
    R"({"m":1000,"r":2,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":3,"recorde":50,"desbloqueado":true}],)"
    R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

// What the bot's matches won, from its lines "Bot: match N ended with score S and C coins".
struct BotMatches {
    int count = 0;
    int coins = 0;
    int bestScore = 0;
};

inline BotMatches BotMatchesIn(std::string_view output) {
    constexpr std::string_view kStart = "Bot: match ";
    BotMatches matches;
    for (std::size_t at = output.find(kStart); at != std::string_view::npos;
         at = output.find(kStart, at + 1)) {
        const std::size_t lineEnd = std::min(output.find('\n', at), output.size());
        const std::string_view line = output.substr(at, lineEnd - at);
        const std::optional<int> score = NumberBetween(line, " ended with score ", " and ");
        const std::optional<int> coins = NumberBetween(line, " and ", " coins");
        if (!score || !coins) continue;
        ++matches.count;
        matches.coins += *coins;
        matches.bestScore = std::max(matches.bestScore, *score);
    }
    return matches;
}

}  // namespace platform::test_support
