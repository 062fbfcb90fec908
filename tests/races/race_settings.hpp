#pragma once

#include <cstdint>
#include <string>

namespace platform::races {

// How hard the race tests push, from the environment so the long form can ask for more:
// TOLVANE_RACES_MESSAGES (host messages per storm, default 2000) and TOLVANE_RACES_SEED (the draws;
// by default a fresh one each run, always printed so a failing run can be replayed).
int RaceMessages();
std::uint32_t RaceSeed();

// One line on standard output that scripts/races.sh adds up ("races: <what> <count>").
void ReportCount(const std::string& what, long long count);

}  // namespace platform::races
