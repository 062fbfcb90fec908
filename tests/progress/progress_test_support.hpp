#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"

namespace tolvane::progress_test {

// The two records the stored form is known by: a first run on a Portuguese device, and the same
// device after 350 coins, "Porto" unlocked and a best of 212 with 2 stars on "Shopping".
inline constexpr const char* kPrimeiraExecucao =
    R"({"m":0,"r":0,"nj":[{"nome":"Shopping","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":28,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";
inline constexpr const char* kDepoisDoPorto =
    R"({"m":350,"r":0,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":28,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

// A run of the game with every service double: a device in the chosen language and a store that
// may already hold a record. Making it starts a new run, so the record is read afresh.
struct RecordRun {
    explicit RecordRun(platform::SystemLanguage language = platform::SystemLanguage::Portuguese,
                       const char* saved = nullptr)
        : prefs(std::make_shared<platform::MemoryPreferenceStore>()),
          device(std::make_shared<platform::FakeDevice>()) {
        device->SetLanguage(language);
        if (saved != nullptr) prefs->SetString("Save", saved);
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        services->prefs = prefs;
        services->device = device;
        engine = std::make_unique<platform::Engine>(std::move(services));
    }

    std::string Saved() const { return prefs->GetString("Save"); }

    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::shared_ptr<platform::FakeDevice> device;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace tolvane::progress_test
