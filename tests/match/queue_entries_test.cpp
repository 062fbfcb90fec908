#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "base/level_manager.hpp"
#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/rena_treno.hpp"
#include "match/slot.hpp"
#include "match/treno.hpp"
#include "match/veiculo_simples.hpp"
#include "match/veiculo_variavel.hpp"
#include "match/veiculo_variavel_helper.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"

namespace tolvane {
namespace {

std::shared_ptr<platform::Material> Tinta(const char* nome) {
    return std::make_shared<platform::Material>(nome);
}

class QueueEntriesTest : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};

    template <typename T>
    T& Criar(const char* nome = "entrada") {
        T* criado = nullptr;
        engine.Build([&] { criado = &engine.CreateObject(nome).AddComponent<T>(); });
        return *criado;
    }

    // A vehicle with a coin icon that can play its two clips.
    template <typename T>
    T& VeiculoComMoeda(int probalidadeDeDrop) {
        T* criado = nullptr;
        engine.Build([&] {
            platform::GameObject& raiz = engine.CreateObject("veiculo");
            criado = &raiz.AddComponent<T>();
            criado->probalidadeDeDrop = probalidadeDeDrop;
            platform::GameObject& moeda = engine.CreateObject("icoDrop", &raiz.transform());
            auto& anim = moeda.AddComponent<platform::Animation>();
            anim.playAutomatically = false;
            anim.AddClip(platform::AnimationClip("Moeda_idle", platform::WrapMode::Loop));
            anim.AddClip(platform::AnimationClip("Moeda"));
            criado->icoDrop = &moeda;
        });
        engine.Step(0.01f);  // scene start: the coin animation is taken
        return *criado;
    }
};

TEST_F(QueueEntriesTest, ADestinationCountsOnlyWhenItMovesMoreThanAThousandth) {
    Slot& slot = Criar<Slot>();
    int eventos = 0;
    slot.alterouMovimentar.Subscribe([&] { ++eventos; });
    slot.SetPosicaoDestino(platform::Vec3{0.0005f, 0.0f, 0.0f});
    EXPECT_FALSE(slot.GetMovimentar());
    EXPECT_EQ(eventos, 0);
    slot.SetPosicaoDestino(platform::Vec3{0.002f, 0.0f, 0.0f});
    EXPECT_TRUE(slot.GetMovimentar());
    EXPECT_EQ(eventos, 1);
}

TEST_F(QueueEntriesTest, AnEntryClosesPartOfTheDistanceEachFrameAndSnapsAtTheEnd) {
    Slot& slot = Criar<Slot>();
    int eventos = 0;
    bool movimentarNoEvento = true;
    slot.alterouMovimentar.Subscribe([&] {
        ++eventos;
        movimentarNoEvento = slot.GetMovimentar();
    });
    slot.SetPosicaoDestino(platform::Vec3{9.0f, 0.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
    // A third of the way at 60 frames per second.
    EXPECT_NEAR(slot.transform().Position().x, 3.0f, 1e-4f);
    for (int i = 0; i < 20 && slot.GetMovimentar(); ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(slot.GetMovimentar());
    EXPECT_EQ(eventos, 2);
    EXPECT_FALSE(movimentarNoEvento);
    EXPECT_EQ(slot.transform().Position(), (platform::Vec3{9.0f, 0.0f, 0.0f}));
}

TEST_F(QueueEntriesTest, WithLongFramesAnEntryArrivesInOne) {
    Slot& slot = Criar<Slot>();
    slot.SetPosicaoDestino(platform::Vec3{0.0f, 0.0f, -30.0f});
    engine.Step(0.05f);
    EXPECT_FALSE(slot.GetMovimentar());
    EXPECT_EQ(slot.transform().Position(), (platform::Vec3{0.0f, 0.0f, -30.0f}));
}

TEST_F(QueueEntriesTest, AHiddenEntryTakesADestinationButDoesNotMove) {
    Slot& slot = Criar<Slot>();
    slot.gameObject().SetActive(false);
    slot.SetPosicaoDestino(platform::Vec3{5.0f, 0.0f, 0.0f});
    engine.Step(0.1f);
    EXPECT_EQ(slot.GetPosicaoDestino(), (platform::Vec3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(slot.transform().Position(), platform::Vec3{0.0f});
}

TEST_F(QueueEntriesTest, EverySideChangeIsAnnounced) {
    Slot& slot = Criar<Slot>();
    int eventos = 0;
    slot.definiuDirecao.Subscribe([&] { ++eventos; });
    slot.SetDirecao(Direcao::DIREITA);
    slot.SetDirecao(Direcao::DIREITA);
    EXPECT_EQ(eventos, 2);
    EXPECT_EQ(slot.GetDirecao(), Direcao::DIREITA);
}

TEST_F(QueueEntriesTest, CoinDropIsOneInElevenWithFiveToNineteenCoins) {
    Veiculo& veiculo = VeiculoComMoeda<Veiculo>(10);
    int comMoedas = 0;
    std::set<int> quantias;
    constexpr int kRolagens = 22000;
    for (int i = 0; i < kRolagens; ++i) {
        veiculo.Reiniciar();
        EXPECT_EQ(veiculo.icoDrop->ActiveSelf(), veiculo.TemDrop());
        if (!veiculo.TemDrop()) {
            EXPECT_EQ(veiculo.GetMoedas(), 0);
            continue;
        }
        ++comMoedas;
        quantias.insert(veiculo.GetMoedas());
    }
    // 2000 expected; one in ten would give 2200, one in twelve 1833.
    EXPECT_NEAR(comMoedas, 2000, 120);
    EXPECT_EQ(*quantias.begin(), 5);
    EXPECT_EQ(*quantias.rbegin(), 19);
}

TEST_F(QueueEntriesTest, WithNoDropChanceLimitEveryVehicleCarriesCoins) {
    Veiculo& veiculo = VeiculoComMoeda<Veiculo>(0);
    for (int i = 0; i < 50; ++i) {
        veiculo.Reiniciar();
        EXPECT_TRUE(veiculo.TemDrop());
        EXPECT_TRUE(veiculo.dropAnim->IsPlaying("Moeda_idle"));
    }
}

TEST_F(QueueEntriesTest, APassedVehicleWithCoinsLetsItsIconGoAQuarterSecondLaterInGameTime) {
    Veiculo& veiculo = VeiculoComMoeda<Veiculo>(0);
    veiculo.Reiniciar();
    veiculo.Desativar();
    EXPECT_TRUE(veiculo.dropAnim->IsPlaying("Moeda"));
    engine.Step(0.2f);
    EXPECT_TRUE(veiculo.icoDrop->ActiveSelf());
    engine.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_TRUE(veiculo.icoDrop->ActiveSelf()) << "a paused game holds the icon";
    engine.GetTime().SetTimeScale(1.0f);
    engine.Step(0.1f);
    EXPECT_FALSE(veiculo.icoDrop->ActiveSelf());
    // It keeps its coins until the next roll.
    EXPECT_TRUE(veiculo.TemDrop());
}

TEST_F(QueueEntriesTest, ARollBeforeTheIconHidesKeepsTheNewIcon) {
    Veiculo& veiculo = VeiculoComMoeda<Veiculo>(0);
    veiculo.Reiniciar();
    veiculo.Desativar();
    veiculo.Reiniciar();
    engine.Step(0.3f);
    EXPECT_TRUE(veiculo.icoDrop->ActiveSelf());
}

TEST_F(QueueEntriesTest, SimpleVehicleTakesAWaitingColourAndThePassedLook) {
    VeiculoSimples& veiculo = VeiculoComMoeda<VeiculoSimples>(10);
    veiculo.matAtivo = {Tinta("vermelho"), Tinta("azul"), Tinta("verde")};
    veiculo.matDesativado = Tinta("cinza");
    engine.Build([&] { veiculo.veiculoMesh = &veiculo.gameObject().AddComponent<platform::MeshRenderer>(); });
    std::set<std::string> cores;
    for (int i = 0; i < 60; ++i) {
        veiculo.Reiniciar();
        cores.insert(veiculo.veiculoMesh->SharedMaterial()->name);
    }
    EXPECT_EQ(cores, (std::set<std::string>{"vermelho", "azul", "verde"}));
    veiculo.Desativar();
    EXPECT_EQ(veiculo.veiculoMesh->SharedMaterial(), veiculo.matDesativado);
}

TEST_F(QueueEntriesTest, PassingVehiclesHonkAboutOneTimeInTenAroundTheirPitch) {
    VeiculoSimples& veiculo = VeiculoComMoeda<VeiculoSimples>(10);
    veiculo.pitchBuzina = 1.5f;
    engine.Build([&] {
        veiculo.audioSrc = &veiculo.gameObject().AddComponent<platform::AudioSource>();
        veiculo.audioSrc->playOnAwake = false;
        veiculo.audioSrc->clip =
            std::make_shared<const platform::AudioClip>(platform::AudioClip::Silent("buzina", 5.0f));
    });
    int buzinas = 0;
    for (int i = 0; i < 2000; ++i) {
        veiculo.audioSrc->Stop();
        veiculo.Desativar();
        if (!veiculo.audioSrc->IsPlaying()) continue;
        ++buzinas;
        EXPECT_GE(veiculo.audioSrc->Pitch(), 1.45f - 1e-5f);
        EXPECT_LE(veiculo.audioSrc->Pitch(), 1.55f + 1e-5f);
    }
    EXPECT_NEAR(buzinas, 200, 45);
}

class VariableVehicleTest : public QueueEntriesTest {
  protected:
    VeiculoVariavel* veiculo = nullptr;
    std::vector<VeiculoVariavelHelper*> looks;

    void SetUp() override {
        veiculo = &VeiculoComMoeda<VeiculoVariavel>(0);
        engine.Build([&] {
            for (int i = 0; i < 3; ++i) {
                platform::GameObject& look = engine.CreateObject("look", &veiculo->transform());
                auto& helper = look.AddComponent<VeiculoVariavelHelper>();
                helper.meshesVeiculo = {&look.AddComponent<platform::MeshRenderer>()};
                helper.matAtivoLista = {Tinta("ativo")};
                helper.materialInativo = Tinta("inativo");
                platform::GameObject& ponto = engine.CreateObject("posicaoMoeda", &look.transform());
                ponto.transform().SetLocalPosition(platform::Vec3{0.0f, 2.0f + static_cast<float>(i), 0.0f});
                helper.posicaoMoeda = &ponto;
                helper.farois = &engine.CreateObject("farois", &look.transform());
                helper.farois->SetActive(false);
                looks.push_back(&helper);
            }
        });
        veiculo->veiculos = looks;
    }
};

TEST_F(VariableVehicleTest, OneLookIsShownAndTheCoinIconSitsOnItsCoinPoint) {
    std::set<VeiculoVariavelHelper*> vistos;
    for (int i = 0; i < 40; ++i) {
        veiculo->Reiniciar();
        int mostrados = 0;
        for (VeiculoVariavelHelper* look : looks) mostrados += look->gameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(mostrados, 1);
        ASSERT_NE(veiculo->veiculoAtivo, nullptr);
        EXPECT_TRUE(veiculo->veiculoAtivo->gameObject().ActiveSelf());
        EXPECT_EQ(veiculo->icoDrop->transform().Position(), veiculo->veiculoAtivo->GetPosMoeda());
        EXPECT_EQ(veiculo->veiculoAtivo->meshesVeiculo[0]->SharedMaterial()->name, "ativo");
        vistos.insert(veiculo->veiculoAtivo);
    }
    EXPECT_EQ(vistos.size(), 3u);
    veiculo->Desativar();
    EXPECT_EQ(veiculo->veiculoAtivo->meshesVeiculo[0]->SharedMaterial()->name, "inativo");
}

TEST_F(VariableVehicleTest, AnimatedMeshMaterialsApplyOnlyWhenTheListsMatch) {
    VeiculoVariavelHelper& look = *looks[0];
    engine.Build([&] {
        look.skinnedsExtras = {&look.gameObject().AddComponent<platform::SkinnedMeshRenderer>(),
                               &look.gameObject().AddComponent<platform::SkinnedMeshRenderer>()};
    });
    look.matInativoSkinnedExtras = {Tinta("so um")};
    look.Desativar();
    EXPECT_EQ(look.skinnedsExtras[0]->SharedMaterial(), nullptr) << "a short list is left alone";
    look.matInativoSkinnedExtras = {Tinta("a"), Tinta("b")};
    look.Desativar();
    EXPECT_EQ(look.skinnedsExtras[0]->SharedMaterial()->name, "a");
    EXPECT_EQ(look.skinnedsExtras[1]->SharedMaterial()->name, "b");
}

TEST_F(VariableVehicleTest, ALookWithoutACoinPointSendsTheIconToTheOrigin) {
    veiculo->transform().SetPosition(platform::Vec3{7.0f, 0.0f, 4.0f});
    for (VeiculoVariavelHelper* look : looks) look->posicaoMoeda = nullptr;
    veiculo->Reiniciar();
    EXPECT_EQ(veiculo->icoDrop->transform().Position(), platform::Vec3{0.0f});
}

class MatchPowerUpEntryTest : public QueueEntriesTest {
  protected:
    Item* item = nullptr;
    void SetUp() override {
        engine.Build([&] {
            platform::GameObject& camera = engine.CreateObject("camera");
            camera.SetTag("MainCamera");
            camera.transform().SetPosition(platform::Vec3{1.0f, 2.0f, 3.0f});
            camera.AddComponent<platform::Camera>();
            platform::GameObject& raiz = engine.CreateObject("item");
            platform::GameObject& aura = engine.CreateObject("aura", &raiz.transform());
            item = &raiz.AddComponent<Item>();
            item->auraMesh = &aura.AddComponent<platform::MeshRenderer>();
            item->texturaAura = std::make_shared<platform::Texture>(4, 4, "aura");
            item->somDoItem =
                std::make_shared<const platform::AudioClip>(platform::AudioClip::Silent("item", 1.0f));
            item->volumeSom = 0.6f;
            item->meshesItem = {&raiz.AddComponent<platform::MeshRenderer>()};
            item->materiaisInativo = {Tinta("apagado")};
        });
    }
};

TEST_F(MatchPowerUpEntryTest, AnnouncesItselfAndScrollsItsAuraWithGameTime) {
    EXPECT_EQ(GameManager::GetItemInstanciado(), item);
    EXPECT_EQ(item->auraMesh->material().mainTexture, item->texturaAura);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_NEAR(item->auraOffset, 1.0f, 1e-4f);
    EXPECT_NEAR(item->auraMesh->material().mainTextureOffset.x, 0.9f, 1e-4f);
}

TEST_F(MatchPowerUpEntryTest, TakingItPlaysItsSoundOnceAtTheCameraAndDimsIt) {
    item->Coletou();
    item->Coletou();
    const auto& sons = engine.GetAudio().ActiveOneShots();
    ASSERT_EQ(sons.size(), 1u);
    EXPECT_EQ(sons[0].position, (platform::Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(sons[0].volume, 0.6f);
    EXPECT_TRUE(item->GetColetado());
    EXPECT_FALSE(item->auraMesh->gameObject().ActiveSelf());
    EXPECT_EQ(item->meshesItem[0]->SharedMaterial()->name, "apagado");
}

TEST_F(MatchPowerUpEntryTest, DragsItsHiddenVehicleAndOnceTakenFollowsIt) {
    Veiculo* escondido = nullptr;
    engine.Build([&] { escondido = &engine.CreateObject("veiculo").AddComponent<Veiculo>(); });
    escondido->gameObject().SetActive(false);
    item->SetSlotQueOcupou(escondido);
    item->transform().SetPosition(platform::Vec3{6.0f, 0.0f, 4.0f});
    engine.Step(0.01f);
    EXPECT_EQ(escondido->transform().Position(), (platform::Vec3{6.0f, 0.0f, 4.0f}));
    item->Coletou();
    escondido->SetPosicaoDestino(platform::Vec3{-3.0f, 0.0f, 4.0f});
    engine.Step(0.01f);
    EXPECT_EQ(item->GetPosicaoDestino(), (platform::Vec3{-3.0f, 0.0f, 4.0f}));
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    EXPECT_LT(item->transform().Position().x, 6.0f) << "the taken power-up drives off";
    EXPECT_EQ(escondido->transform().Position(), (platform::Vec3{6.0f, 0.0f, 4.0f}))
        << "and no longer drags it";
}

class SleighTest : public QueueEntriesTest {
  protected:
    VeiculoVariavel* veiculo = nullptr;
    Treno* treno = nullptr;
    RenaTreno* rena = nullptr;
    platform::Animator* duende = nullptr;
    platform::Animator* renaAnimator = nullptr;

    void SetUp() override {
        veiculo = &VeiculoComMoeda<VeiculoVariavel>(10);
        engine.Build([&] {
            platform::GameObject& look = engine.CreateObject("treno", &veiculo->transform());
            auto& helper = look.AddComponent<VeiculoVariavelHelper>();
            helper.posicaoMoeda = &engine.CreateObject("posicaoMoeda", &look.transform());
            treno = &look.AddComponent<Treno>();
            treno->veiculo = veiculo;
            treno->sacoPresente = &engine.CreateObject("saco", &look.transform());
            duende = &engine.CreateObject("duende", &look.transform()).AddComponent<platform::Animator>();
            treno->duendeAnimator = duende;
            treno->renaMeshRenderer = &look.AddComponent<platform::SkinnedMeshRenderer>();
            for (int i = 0; i < 40; ++i) treno->texturas.push_back(std::make_shared<platform::Texture>(1, 1));
            treno->posMoedaComSaco = platform::Vec3{0.0f, 3.0f, 1.0f};
            treno->posMoedaSemSaco = platform::Vec3{0.0f, 2.0f, 0.0f};
            treno->posMoeda = helper.posicaoMoeda;
            platform::GameObject& animal = engine.CreateObject("rena", &look.transform());
            rena = &animal.AddComponent<RenaTreno>();
            rena->slot = veiculo;
            renaAnimator = &animal.AddComponent<platform::Animator>();
            rena->animator = renaAnimator;
            rena->velocidadeAnim = 1.3f;
            veiculo->veiculos = {&helper};
        });
        veiculo->Reiniciar();
    }
};

TEST_F(SleighTest, TheSackRidesOnlyOnTheRightAndEveryTurnDrawsANewCoat) {
    EXPECT_TRUE(duende->GetBool("no_treno"));
    EXPECT_FLOAT_EQ(renaAnimator->GetFloat("velocidade"), 1.3f);
    std::set<const platform::Texture*> pelagens;
    for (int i = 0; i < 10; ++i) {
        const Direcao lado = i % 2 == 0 ? Direcao::DIREITA : Direcao::ESQUERDA;
        veiculo->SetDirecao(lado);
        const bool comSaco = lado == Direcao::DIREITA;
        EXPECT_EQ(treno->sacoPresente->ActiveSelf(), comSaco);
        EXPECT_EQ(treno->posMoeda->transform().LocalPosition(),
                  comSaco ? treno->posMoedaComSaco : treno->posMoedaSemSaco);
        EXPECT_EQ(veiculo->icoDrop->transform().Position(), treno->posMoeda->transform().Position());
        pelagens.insert(treno->renaMeshRenderer->material().mainTexture.get());
    }
    EXPECT_GE(pelagens.size(), 6u);
}

TEST_F(SleighTest, ReindeerWalkWhileTheSleighMoves) {
    veiculo->SetPosicaoDestino(platform::Vec3{5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(renaAnimator->GetBool("andar"));
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(renaAnimator->GetBool("andar"));
}

TEST_F(SleighTest, AGoneSleighNoLongerListens) {
    engine.Destroy(treno->gameObject());
    engine.Step(0.01f);
    EXPECT_EQ(veiculo->definiuDirecao.Count(), 0u);
    EXPECT_EQ(veiculo->alterouMovimentar.Count(), 0u);
    veiculo->SetDirecao(Direcao::DIREITA);  // must not reach the destroyed components
}

}  // namespace
}  // namespace tolvane
