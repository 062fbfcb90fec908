#include "app/prefs_command.hpp"

#include <charconv>
#include <ostream>

#include "app/desktop_services.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/sqlite_preference_store.hpp"

namespace app {
namespace {

constexpr int kUsageError = 2;

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// The device's secret signs it in to its account: it is never printed (like a password), only
// said to be there.
std::string Shown(const platform::PreferenceStore& store, const std::string& key) {
    if (key == platform::OnlineGameServices::kDeviceSecretKey) return "(secret, not shown)";
    return store.GetString(key);
}

// What list and get print.
int Show(const platform::PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
         std::ostream& err) {
    if (args[0] == "list") {
        for (const std::string& key : store.Keys()) {
            if (store.TypeOf(key) == platform::PreferenceType::Int) {
                out << key << "\tint\t" << store.GetInt(key) << '\n';
            } else {
                out << key << "\tstring\t" << Shown(store, key) << '\n';
            }
        }
        return 0;
    }
    const std::string& key = args[1];
    const auto type = store.TypeOf(key);
    if (!type) {
        err << "no preference named '" << key << "'\n";
        return 1;
    }
    if (*type == platform::PreferenceType::Int) {
        out << store.GetInt(key) << '\n';
    } else {
        out << Shown(store, key) << '\n';
    }
    return 0;
}

}  // namespace

std::filesystem::path PreferencesFile(const std::filesystem::path& dataDir) {
    return dataDir / "preferences.sqlite";
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    const std::size_t count = args.size();
    const bool wellFormed = (verb == "list" && count == 1) ||
                            ((verb == "get" || verb == "delete") && count == 2) ||
                            ((verb == "set-int" || verb == "set-string") && count == 3);
    if (!wellFormed) {
        err << "usage: tolvane prefs list | get KEY | set-int KEY N | set-string KEY TEXT | delete KEY\n";
        return kUsageError;
    }
    int number = 0;
    if (verb == "set-int" && !ParseInt(args[2], number)) {
        err << "set-int takes a 32-bit whole number, not '" << args[2] << "'\n";
        return kUsageError;
    }

    const std::filesystem::path file = PreferencesFile(dataDir);
    if (verb == "list" || verb == "get") {
        // Looking changes nothing: no folder is made, nothing is moved aside, and a running game
        // is no obstacle.
        auto store = platform::SqlitePreferenceStore::OpenForReading(file);
        if (!store->Loaded() && store->SaveLeftUnfinished()) {
            // Rolling the cut-off save back writes to the file: only with no game on the folder.
            const auto lock = LockDesktopDataFolder(dataDir);
            if (!lock->Held()) {
                err << "cannot read " << file.string() << " now: its last save was cut off, and "
                    << lock->Problem()
                    << (lock->HeldElsewhere()
                            ? " and holds it; that game rolls the save back once it reads the "
                              "store: try again then, or once it has ended"
                            : "")
                    << '\n';
                return 1;
            }
            if (std::string problem = platform::SqlitePreferenceStore::RollBackUnfinishedSave(file);
                !problem.empty()) {
                err << "cannot roll back the save cut off in " << file.string() << ": " << problem << '\n';
                return 1;
            }
            store = platform::SqlitePreferenceStore::OpenForReading(file);
        }
        if (!store->Loaded()) {
            err << "cannot read " << file.string() << ": " << store->Status().savingOff << '\n';
            return 1;
        }
        return Show(*store, args, out, err);
    }
    // A running game keeps its own copy of the store and would write over this change.
    const auto lock = LockDesktopDataFolder(dataDir);
    if (!lock->Held()) {
        err << "tolvane: " << lock->Problem() << "; " << verb << " is refused"
            << (lock->HeldElsewhere() ? " while that game runs: close it first, then try again" : "") << '\n';
        return 1;
    }
    auto store = platform::SqlitePreferenceStore::Open(file);
    if (const auto& status = store->Status(); !status.savingOff.empty() || !status.notLoaded.empty()) {
        err << "the preference store cannot be changed now: "
            << (status.savingOff.empty() ? status.notLoaded : status.savingOff) << '\n';
        return 1;
    }
    const std::string& key = args[1];
    if (verb == "delete") {
        store->DeleteKey(key);
    } else if (verb == "set-int") {
        store->SetInt(key, number);
    } else {
        store->SetString(key, args[2]);
    }
    if (!store->Flush()) {
        err << "the preference store could not be written: " << store->Status().lastSaveFailure << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
