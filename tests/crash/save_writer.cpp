// Saves the player record again and again through the game's own path (PlayerInfo::Salvar over the
// SQLite preference store in DATA_DIR) until it is killed, telling standard output about each step:
//   "loaded N ok|damaged|mismatch"  the record read at start: N coins, and whether it was whole
//   "saving N"                      a save of the record with N coins has begun
//   "flushed N" / "failed N"        that save reached the file, or the store said it did not
// The crash test kills it at random moments and checks what the file holds against these lines.

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "app/prefs_command.hpp"
#include "base/chaves_de_preferencia.hpp"
#include "crash/crash_record.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/services/sqlite_preference_store.hpp"

namespace {

// Straight to the pipe, unbuffered: a line the test reads was written before the kill came.
void Report(const std::string& line) {
    const std::string text = line + '\n';
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) _exit(3);  // nobody is listening any more
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tolvane_save_writer DATA_DIR PARENT_PID\n";
        return 2;
    }
    // Never outlive the test that watches it. Its pid comes from the test: a parent already gone
    // left this process to a reaper that need not be pid 1 (and pid 1 may be the test itself).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(getppid()) != argv[2]) return 4;

    std::shared_ptr<platform::SqlitePreferenceStore> store =
        platform::SqlitePreferenceStore::Open(app::PreferencesFile(argv[1]));
    auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
    services->prefs = store;
    platform::Engine engine(std::move(services));

    using tolvane::ChavesDePreferencia;
    const bool hadRecord = store->HasKey(ChavesDePreferencia::Save);
    const auto keptBefore = store->TypeOf(ChavesDePreferencia::SaveDanificado);
    const std::string kept = store->GetString(ChavesDePreferencia::SaveDanificado);
    tolvane::PlayerInfo& player = tolvane::PlayerInfo::GetInstance();
    // Reading a damaged record keeps its text aside, so a kept text that appeared or changed says
    // the record just read was not whole.
    const bool keptChanged = !keptBefore || kept != store->GetString(ChavesDePreferencia::SaveDanificado);
    const bool damaged = store->HasKey(ChavesDePreferencia::SaveDanificado) && keptChanged;
    const tolvane::PlayerInfo::SaveInfo lido(player.moedas, player.revives, player.niveisJogados,
                                             player.opcoes, player.ultimoDiaJogado);
    const char* verdict = damaged                                                ? "damaged"
                          : !hadRecord || tolvane::crash_test::IsRecordFor(lido) ? "ok"
                                                                                 : "mismatch";
    Report("loaded " + std::to_string(player.moedas) + " " + verdict);

    for (int moedas = player.moedas + 1; moedas < INT_MAX; ++moedas) {
        tolvane::crash_test::ApplyRecordFor(player, moedas);
        Report("saving " + std::to_string(moedas));
        player.Salvar();
        // Salvar does not say whether its flush worked; a second one retries whatever is still
        // pending and is true only when nothing is.
        Report((store->Flush() ? "flushed " : "failed ") + std::to_string(moedas));
    }
    return 0;
}
