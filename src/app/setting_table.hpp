#pragma once

#include <string>
#include <vector>

namespace platform {
class Resources;
}

namespace app {

// How a setting's value is written and checked.
enum class SettingKind {
    Text,        // any string
    Choice,      // one of `choices`
    Seconds,     // a number of seconds from 0 to 600 (a JSON number in a file; its text in --set)
    WindowSize,  // "WIDTHxHEIGHT", at least 320x240
};

struct SettingDefinition {
    std::string key;
    std::string fallback;  // the value in force when neither the file nor the command line sets one
    SettingKind kind = SettingKind::Text;
    std::string about;  // one line for the documentation
    std::vector<std::string> choices = {};
};

// Every setting the game has, in documentation order: the program's own, the services', the
// store's and account ids, and one game-services code per achievement and leaderboard. The codes'
// defaults come from the game itself (the achievement definitions in `resources`, the leaderboard
// table), so they cannot drift apart from what the game reports.
std::vector<SettingDefinition> SettingTable(const platform::Resources& resources);

}  // namespace app
