#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"
#include "races/race_settings.hpp"
#include "support/test_support.hpp"

namespace platform::races {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kBoards[] = {"board-porto", "board-natal"};
const char* const kAchievements[] = {"ach-one", "ach-three"};

GameServicesCatalog Catalog() {
    return {{{kAchievements[0], "One star"}, {kAchievements[1], "Three stars"}},
            {{kBoards[0], "Porto"}, {kBoards[1], "Natal"}}};
}

double Percent(int report, int reports) {
    return report * 100.0 / reports;
}

// What another reader of the store (the program's `services list`) may see while the game writes:
// every read is whole and nothing it saw goes back. While the game is writing a read may find the
// file busy for longer than it waits; it says so and the next read tries again. Once the game has
// stopped, the reader makes one last read, which must see everything.
struct StoreReader {
    explicit StoreReader(std::filesystem::path store) : file(std::move(store)) {}

    std::filesystem::path file;
    std::atomic<bool> stop{false};
    int reads = 0;
    int busy = 0;
    int failures = 0;
    int wentBack = 0;
    std::string firstError;
    std::optional<LocalGameServicesRecord> last;

    void Run() {
        std::map<std::string, std::int64_t> best;
        std::map<std::string, double> percent;
        // Bounded: a store that cannot be read at all must fail the test, not hang it.
        for (int finalTries = 0; finalTries < 100;) {
            const bool final = stop.load();
            if (final) ++finalTries;
            std::string error;
            auto record = ReadLocalGameServicesStore(file, 1, error);
            ++reads;
            if (!record) {
                if (error.find("database is locked") != std::string::npos) {
                    ++busy;
                } else if (failures++ == 0) {
                    firstError = error;
                }
                continue;
            }
            for (const auto& board : record->leaderboards) {
                if (board.best.empty()) continue;
                if (board.best.front().value < best[board.id]) ++wentBack;
                best[board.id] = board.best.front().value;
            }
            for (const auto& achievement : record->achievements) {
                if (achievement.percent < percent[achievement.id]) ++wentBack;
                percent[achievement.id] = achievement.percent;
            }
            if (final) {
                last = std::move(record);
                return;
            }
        }
    }
};

// The game reports scores and progress through the engine's services while another thread reads
// the store: every completion runs on the main thread during a frame, never inside the call that
// started it, and the reader never sees a torn or older state.
TEST(RacesGameServices, CompletionsRunInFramesWhileAnotherThreadReadsTheStore) {
    test_support::TempFolder folder;
    test_support::LogCapture log;
    const std::filesystem::path file = folder / kGameServicesFileName;
    auto services = std::make_unique<Services>(MakeTestServices());
    services->gameServices =
        std::make_shared<LocalGameServices>(file, Catalog(), LocalGameServicesSettings{});
    Engine engine(std::move(services));
    GameServices& game = *engine.GetServices().gameServices;
    const std::thread::id mainThread = std::this_thread::get_id();

    bool stepping = false;
    int offMainThread = 0;
    int outsideFrames = 0;
    int answered = 0;
    int refused = 0;
    auto done = [&](bool reported) {
        if (std::this_thread::get_id() != mainThread) ++offMainThread;
        if (!stepping) ++outsideFrames;
        ++answered;
        if (!reported) ++refused;
    };
    auto step = [&] {
        stepping = true;
        engine.Step(kFrame);
        stepping = false;
    };

    bool signedIn = false;
    game.Authenticate([&](bool ok) {
        done(ok);
        signedIn = ok;
    });
    step();
    ASSERT_TRUE(signedIn);

    StoreReader reader(file);
    std::thread reading([&] { reader.Run(); });
    const int reports = std::max(RaceMessages() / 10, 40);
    for (int i = 0; i < reports; ++i) {
        game.ReportScore(100 + i, kBoards[i % 2], done);
        game.ReportProgress(kAchievements[i % 2], Percent(i, reports), done);
        step();
    }
    // A write that met the reader's transaction is tried again at the next frames.
    const int expected = 1 + 2 * reports;
    for (int frame = 0; frame < 600 && answered < expected; ++frame) {
        step();
        if (answered < expected) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.stop = true;
    reading.join();

    EXPECT_EQ(answered, expected);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(outsideFrames, 0);
    EXPECT_EQ(reader.failures, 0) << reader.firstError;
    EXPECT_EQ(reader.wentBack, 0);
    ASSERT_TRUE(reader.last.has_value());
    // The last read sees the last report of each board and achievement.
    for (int i = reports - 2; i < reports; ++i) {
        const auto board = std::find_if(reader.last->leaderboards.begin(), reader.last->leaderboards.end(),
                                        [&](const auto& each) { return each.id == kBoards[i % 2]; });
        ASSERT_NE(board, reader.last->leaderboards.end());
        ASSERT_FALSE(board->best.empty());
        EXPECT_EQ(board->best.front().value, 100 + i);
        const auto achievement =
            std::find_if(reader.last->achievements.begin(), reader.last->achievements.end(),
                         [&](const auto& each) { return each.id == kAchievements[i % 2]; });
        ASSERT_NE(achievement, reader.last->achievements.end());
        EXPECT_DOUBLE_EQ(achievement->percent, Percent(i, reports));
    }
    ReportCount("game_services_reports", 2LL * reports);
    ReportCount("game_services_reads", reader.reads);
    ReportCount("game_services_busy_reads", reader.busy);
}

}  // namespace
}  // namespace platform::races
