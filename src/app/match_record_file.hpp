#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace app {

// The next match of `level` is played from a seed drawn now from the shared generator (so --seed
// makes it the same) and recorded; when it ends, {"level", "seed", "score", "valid", "log"} (the
// log in base64) is written to `file`, which a replay can take.
void RecordFirstMatch(platform::Engine& engine, const std::string& level, const std::string& file);

}  // namespace app
