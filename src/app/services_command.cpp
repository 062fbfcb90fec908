#include "app/services_command.hpp"

#include <cmath>
#include <ostream>

#include "platform/services/local_game_services.hpp"

namespace app {
namespace {

constexpr int kUsageError = 2;
// As many as the in-game leaderboard view shows.
constexpr std::size_t kBestScores = 10;

int Usage(std::ostream& err) {
    err << "usage: tolvane services list [--data-dir DIR]\n";
    return kUsageError;
}

void Print(const platform::LocalGameServicesRecord& record, std::ostream& out) {
    if (record.player) {
        out << "player\t" << record.player->name << '\t' << record.player->userId << "\tsince "
            << record.player->created << '\n';
    } else {
        out << "player\tnone (nobody has signed in yet)\n";
    }
    for (const auto& achievement : record.achievements) {
        out << "achievement\t" << achievement.id << '\t' << achievement.name << '\t';
        if (achievement.completed) {
            out << "unlocked\t" << achievement.completedAt << '\n';
        } else {
            out << "locked\t" << static_cast<int>(std::floor(achievement.percent)) << "%\n";
        }
    }
    for (const auto& board : record.leaderboards) {
        if (board.best.empty()) {
            out << "leaderboard\t" << board.id << '\t' << board.name << "\tno scores\n";
            continue;
        }
        for (const auto& score : board.best) {
            out << "leaderboard\t" << board.id << '\t' << board.name << '\t' << score.value << '\t'
                << score.date << '\n';
        }
    }
}

}  // namespace

int RunServicesCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0] != "list") return Usage(err);
    std::string error;
    const auto record =
        platform::ReadLocalGameServicesStore(dataDir / platform::kGameServicesFileName, kBestScores, error);
    if (!record) {
        err << "tolvane services: " << error << '\n';
        return 1;
    }
    Print(*record, out);
    return 0;
}

}  // namespace app
