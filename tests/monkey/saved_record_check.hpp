#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace tolvane::monkey {

// Whether the player's record on disk is sound right now: a copy of the store's file opens with the
// game's own store (nothing moved aside as damaged), "Save" reads back whole with no negative coins
// or revives, and it is the record the game last saved (what `live` holds). Progress is never lost
// from one check to the next: a level once owned stays owned, its best score and stars never fall.
class SavedRecordCheck {
  public:
    // `file`: the store's file; `scratch`: an empty folder of its own for the copies.
    SavedRecordCheck(std::filesystem::path file, std::filesystem::path scratch);

    // The first fault, described for the log; nullopt when the record is sound.
    std::optional<std::string> Check(const platform::PreferenceStore& live);

    long long Checks() const { return checks_; }

  private:
    // What a level held at the last check: best score and stars, the best of its entries.
    struct Progress {
        int best = 0;
        int stars = 0;
    };

    std::filesystem::path file_;
    std::filesystem::path scratch_;
    std::map<std::string, Progress> progress_;
    long long checks_ = 0;
};

}  // namespace tolvane::monkey
