#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/level_manager.hpp"
#include "content/level_catalog.hpp"
#include "content/level_scene.hpp"
#include "content/match_hud.hpp"
#include "content/ui_audio_helper_template.hpp"
#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "match/veiculo_simples.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "presentation/hud_helper_game.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status_game.hpp"
#include "support/test_support.hpp"

namespace tolvane::match_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// What a test changes in the shipped level before Montar(). A number left empty is the level
// catalog's.
struct Cenario {
    std::string nivel = "Shopping";
    std::optional<int> qtdVeiculos;
    std::optional<float> tempoInicialDeReacao;
    std::optional<int> probabilidadeItens;
    std::optional<bool> inverterControles;
    // Coin chance of the test vehicle: 1 in probalidadeDeDrop + 1 (0: every vehicle carries coins).
    int probalidadeDeDrop = 1'000'000;
    // Power-ups the level may place; none by default, so the queue holds vehicles only.
    std::vector<TipoItem> itens;
};

// The shipped level scene, with a plain test vehicle and test power-ups in place of the level's own,
// so a test controls coins and power-ups.
class MatchFixture : public ::testing::Test {
  protected:
    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
    Cenario cenario;
    // The level as built: the catalog's entry with the test's changes.
    content::LevelTheme tema;

    GameManager* gm = nullptr;
    PlayerControls* controles = nullptr;
    PlayerStatusGame* status = nullptr;
    platform::Animator* cancelaDireita = nullptr;
    platform::Animator* cancelaEsquerda = nullptr;
    platform::AudioSource* somCancela = nullptr;

    platform::FakeDevice& Device() {
        return static_cast<platform::FakeDevice&>(*engine.GetServices().device);
    }
    platform::FakeHostActivity& Host() {
        return static_cast<platform::FakeHostActivity&>(*engine.GetServices().host);
    }
    platform::MemoryPreferenceStore& Prefs() {
        return static_cast<platform::MemoryPreferenceStore&>(*engine.GetServices().prefs);
    }
    HUDHelperGame& Hud() {
        HUDHelperGame* hud = HUDHelperGame::GetInstance();
        EXPECT_NE(hud, nullptr);
        return *hud;
    }

    // Builds the level scene, runs its first frame (scene start) and takes the pieces.
    void Montar() {
        engine.GetRandom().Seed(1234);
        engine.SetBackend(&backend);
        content::RegisterUiAudioHelper(engine);
        content::RegisterMatchHud(engine);
        const Cenario c = cenario;
        const content::LevelTheme* shipped = content::FindLevelTheme(c.nivel);
        ASSERT_NE(shipped, nullptr) << c.nivel;
        tema = *shipped;
        if (c.qtdVeiculos) tema.qtdVeiculos = *c.qtdVeiculos;
        if (c.tempoInicialDeReacao) tema.tempoInicialDeReacao = *c.tempoInicialDeReacao;
        if (c.probabilidadeItens) tema.probabilidadeItens = *c.probabilidadeItens;
        if (c.inverterControles) tema.inverterControles = *c.inverterControles;
        content::LevelParts parts;
        parts.vehicle =
            platform::Template("Veiculo", [c](platform::GameObject& root) { MontarVeiculo(root, c); });
        parts.powerUps.emplace();
        for (TipoItem tipo : c.itens) parts.powerUps->push_back(ItemTemplate(tipo));
        engine.RegisterScene("Menu", [](platform::Engine&) {});
        engine.RegisterScene(c.nivel,
                             [this, parts](platform::Engine& e) { content::BuildLevel(e, tema, parts); });
        ASSERT_TRUE(engine.LoadSceneImmediately(c.nivel));
        engine.Step(kFrame);
        Pegar();
    }

    // Takes the pieces of the scene now loaded (again after a reload).
    void Pegar() {
        gm = GameManager::GetInstance();
        ASSERT_NE(gm, nullptr);
        controles = engine.FindObjectOfType<PlayerControls>(true);
        status = engine.FindObjectOfType<PlayerStatusGame>(true);
        if (controles != nullptr) {
            cancelaDireita = controles->cancelaDireitaAnim;
            cancelaEsquerda = controles->cancelaEsquerdaAnim;
            somCancela = controles->audioSrc;
        }
    }

    void Passos(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    void Segundos(float s, float dt = kFrame) { Passos(static_cast<int>(s / dt + 0.5f), dt); }

    Direcao Frente() const { return gm->slots.front()->GetDirecao(); }
    static Direcao Oposto(Direcao d) { return d == Direcao::ESQUERDA ? Direcao::DIREITA : Direcao::ESQUERDA; }
    void Acertar(int vezes = 1) {
        for (int i = 0; i < vezes; ++i) gm->ProcessarInput(Frente());
    }
    void Errar() { gm->ProcessarInput(Oposto(Frente())); }

    // The first power-up in the queue, or null.
    Item* ItemNaFila() const {
        for (Slot* s : gm->slots) {
            if (auto* item = dynamic_cast<Item*>(s)) return item;
        }
        return nullptr;
    }
    // Answers right until a power-up stands at the front; false if none comes.
    bool AcertarAteItemNaFrente(int limite = 40) {
        for (int i = 0; i < limite; ++i) {
            if (!gm->slots.empty() && dynamic_cast<Item*>(gm->slots.front()) != nullptr) return true;
            Acertar();
        }
        return false;
    }

    int MensagensDeInterstitial(const std::string& nome) {
        int n = 0;
        for (const std::string& m : Host().ReceivedMessages()) {
            if (m.find("\"cmd\":\"7\"") != std::string::npos &&
                m.find("\"name\":\"" + nome + "\"") != std::string::npos)
                ++n;
        }
        return n;
    }

  private:
    static void MontarVeiculo(platform::GameObject& root, const Cenario& c) {
        auto& veiculo = root.AddComponent<VeiculoSimples>();
        veiculo.probalidadeDeDrop = c.probalidadeDeDrop;
        platform::GameObject& moeda = root.engine().CreateObject("icoDrop", &root.transform());
        auto& anim = moeda.AddComponent<platform::Animation>();
        anim.playAutomatically = false;
        anim.AddClip(platform::AnimationClip("Moeda_idle", platform::WrapMode::Loop));
        anim.AddClip(platform::AnimationClip("Moeda"));
        veiculo.icoDrop = &moeda;
    }

    static platform::Template ItemTemplate(TipoItem tipo) {
        return platform::Template("Item", [tipo](platform::GameObject& root) {
            auto& item = root.AddComponent<Item>();
            item.tipoDoItem = tipo;
            item.somDoItem =
                std::make_shared<const platform::AudioClip>(platform::AudioClip::Silent("item", 0.5f));
        });
    }
};

}  // namespace tolvane::match_test
