// How long the player's record takes to read, written and read back, and to reach the menu, as
// the number of levels in it grows. Reading must stay linear: a record twice as long takes about
// twice as long.
//
//   tolvane_record_load_bench [LEVELS...]   (default 25000 50000 100000 200000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/services.hpp"
#include "progress/player_info.hpp"
#include "progress/save_info.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string RecordWith(long levels) {
    std::string nj;
    for (long i = 0; i < levels; ++i) {
        nj += (i == 0 ? "" : ",");
        nj += R"({"nome":"Nivel)" + std::to_string(i) + R"(","estrelas":1,"recorde":)" +
              std::to_string(i % 300) + R"(,"desbloqueado":true})";
    }
    return R"({"m":184,"r":2,"nj":[)" + nj +
           R"(],"o":{"idioma":28,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtol(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {25000, 50000, 100000, 200000};
    platform::Log::SetQuiet(true);

    std::printf("levels\tread s\twrite s\tmenu s\n");
    for (const long levels : sizes) {
        const std::string texto = RecordWith(levels);

        auto start = Clock::now();
        const auto leitura = tolvane::PlayerInfo::SaveInfo::FromJson(texto);
        const double read = Seconds(start);
        start = Clock::now();
        const std::string escrito = leitura.registro.ToJson();
        const double write = Seconds(start);

        // The whole way to a player: the record read at the menu's start and the menu built on it.
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
        prefs->SetString("Save", texto);
        services->prefs = prefs;
        platform::Engine engine(std::move(services));
        platform::HeadlessBackend backend;
        engine.SetBackend(&backend);
        content::RegisterContent(engine);
        start = Clock::now();
        engine.LoadSceneImmediately("Menu");
        for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
        const double menu = Seconds(start);
        engine.SetBackend(nullptr);

        if (escrito.size() != texto.size() ||
            tolvane::PlayerInfo::GetInstance().niveisJogados.size() != static_cast<std::size_t>(levels)) {
            std::fprintf(stderr, "the record of %ld levels did not read back whole\n", levels);
            return 1;
        }
        std::printf("%ld\t%.3f\t%.3f\t%.3f\n", levels, read, write, menu);
    }
    return 0;
}
