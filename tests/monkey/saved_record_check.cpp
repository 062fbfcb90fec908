#include "monkey/saved_record_check.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/chaves_de_preferencia.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "progress/nivel_info.hpp"
#include "progress/save_info.hpp"

namespace tolvane::monkey {

namespace fs = std::filesystem;

SavedRecordCheck::SavedRecordCheck(fs::path file, fs::path scratch)
    : file_(std::move(file)), scratch_(std::move(scratch)) {}

std::optional<std::string> SavedRecordCheck::Check(const platform::PreferenceStore& live) {
    ++checks_;
    std::error_code ec;
    // Nothing saved yet: a first run writes the file with its first save.
    if (!fs::exists(file_, ec)) {
        if (live.HasKey(ChavesDePreferencia::Save))
            return "record: the game holds a record but no file exists";
        return std::nullopt;
    }
    // The game saves with a rollback journal; between frames no write is open, so the file alone
    // is the record. The copy is opened, never the game's own file, so a fault found here cannot
    // move the player's file aside.
    fs::remove_all(scratch_, ec);
    fs::create_directories(scratch_, ec);
    const fs::path copy = scratch_ / file_.filename();
    if (!fs::copy_file(file_, copy, ec)) return "record: the file could not be copied: " + ec.message();
    if (fs::exists(fs::path(file_.string() + "-journal"), ec))
        return "record: a journal is left beside the file";

    std::string saved;
    bool hasSave = false;
    {
        const auto store = platform::SqlitePreferenceStore::Open(copy);
        hasSave = store->HasKey(ChavesDePreferencia::Save);
        if (hasSave && store->TypeOf(ChavesDePreferencia::Save) != platform::PreferenceType::String) {
            return "record: \"Save\" on disk is not a text";
        }
        saved = store->GetString(ChavesDePreferencia::Save);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(scratch_, ec)) {
        (void)entry;
        ++files;
    }
    if (files != 1) return "record: the file on disk did not open cleanly (it was moved aside as damaged)";

    if (hasSave != live.HasKey(ChavesDePreferencia::Save) ||
        saved != live.GetString(ChavesDePreferencia::Save)) {
        return "record: the file holds " + (hasSave ? saved : std::string("no \"Save\"")) +
               " but the game last saved " + live.GetString(ChavesDePreferencia::Save);
    }
    if (!hasSave) return std::nullopt;
    const PlayerInfo::SaveInfo::Leitura read = PlayerInfo::SaveInfo::FromJson(saved);
    if (read.danificado) return "record: \"Save\" does not read whole (" + read.problema + "): " + saved;
    if (read.registro.m < 0 || read.registro.r < 0) return "record: negative coins or revives in " + saved;
    if (read.registro.ToJson() != saved) return "record: \"Save\" does not write back the same: " + saved;

    std::map<std::string, Progress> now;
    for (const NivelInfo& level : read.registro.nj) {
        if (level.estrelas < 0 || level.estrelas > 5) return "record: stars out of 0..5 in " + saved;
        // Stars come from a match's score, which the best score then holds at least.
        if (level.estrelas * 100 > level.recorde)
            return "record: more stars than the best score earns in " + saved;
        Progress& kept = now[level.nome];
        kept.best = std::max(kept.best, level.recorde);
        kept.stars = std::max(kept.stars, level.estrelas);
    }
    for (const auto& [name, before] : progress_) {
        const auto after = now.find(name);
        if (after == now.end()) return "record: the level " + name + " was lost: " + saved;
        if (after->second.best < before.best || after->second.stars < before.stars) {
            return "record: the best score or stars of " + name + " fell: " + saved;
        }
    }
    progress_ = std::move(now);
    return std::nullopt;
}

}  // namespace tolvane::monkey
