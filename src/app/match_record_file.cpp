#include "app/match_record_file.hpp"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "match/game_manager.hpp"
#include "match/match_recorder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace app {
void RecordFirstMatch(platform::Engine& engine, const std::string& level, const std::string& file) {
    const std::uint64_t seed = engine.GetRandom().NextBits();
    auto recorder = std::make_shared<tolvane::MatchRecorder>(
        tolvane::MatchLog::kMaxFrames, [level, seed, file](const tolvane::MatchRecorder& r, int score) {
            const nlohmann::json record{{"level", level},
                                        {"seed", std::to_string(seed)},
                                        {"score", score},
                                        {"valid", r.Valid()},
                                        {"log", tolvane::EncodeBase64(r.Log().Encode())}};
            std::ofstream out(file, std::ios::trunc);
            out << record.dump() << '\n';
            if (!out) platform::Log::Write("Could not write the match's record to " + file);
        });
    tolvane::GameManager::PrepararPartida({level, seed, std::move(recorder), {}});
}

}  // namespace app
