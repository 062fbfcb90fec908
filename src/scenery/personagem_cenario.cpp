#include "scenery/personagem_cenario.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenery/obstaculo.hpp"

namespace tolvane {

namespace {
// Close enough to the destination to stand.
constexpr float kChegada = 1.0f;
// Float frame times summed in a double can land a hair short of the wanted moment.
constexpr double kFolga = 1e-6;
}  // namespace

void PersonagemCenario::Start() {
    platform::Random& random = engine().GetSceneryRandom();
    transform().SetEulerAngles(platform::Vec3{0.0f, static_cast<float>(random.Range(0, 360)), 0.0f});
    startPos = transform().Position();
    posDestino = startPos;
    // Declared now, so the first walk in the middle of a match adds no parameter.
    if (animator != nullptr) animator->SetBool("andar", false);
    // So is the list of props the walk's check searches: made now, with the scene, it does not
    // grow in the middle of a match.
    engine().FindObjectsOfType<Obstaculo>(obstaculos_);
    AoIniciar();
    IniciarParada();
}

void PersonagemCenario::LateUpdate() {
    switch (etapa_) {
        case Etapa::PrimeiraEspera:
            if (!EsperaAcabou()) return;
            if (parada_.segunda >= 0.0f) {
                MeioDaParada();
                Esperar(parada_.segunda);
                etapa_ = Etapa::SegundaEspera;
                return;
            }
            Escolher();
            return;
        case Etapa::SegundaEspera:
            if (EsperaAcabou()) Escolher();
            return;
        case Etapa::Escolhendo:
            Escolher();
            return;
        case Etapa::Andando:
            if (!Caminhar()) Parar();
            return;
    }
}

void PersonagemCenario::IniciarParada() {
    parada_ = SortearParada();
    Esperar(parada_.primeira);
    etapa_ = Etapa::PrimeiraEspera;
}

// A point too near is no walk at all: it is drawn again in the next frame, until one is far enough.
void PersonagemCenario::Escolher() {
    posDestino = ObterPorDestino();
    if (platform::Distance(transform().Position(), posDestino) < raioCaminhada * 0.5f || !CaminhoLivre()) {
        etapa_ = Etapa::Escolhendo;
        return;
    }
    etapa_ = Etapa::Andando;
    if (animator != nullptr) animator->SetBool("andar", true);
    // The walk's first step is taken in the frame the destination is chosen.
    if (!Caminhar()) Parar();
}

bool PersonagemCenario::CaminhoLivre() {
    const Obstaculo* proprio = GetComponent<Obstaculo>();
    if (proprio == nullptr) return true;
    const auto chao = [](const platform::Vec3& p) { return platform::Vec2{p.x, p.z}; };
    const platform::Vec2 de = chao(transform().Position());
    const platform::Vec2 para = chao(posDestino);
    engine().FindObjectsOfType<Obstaculo>(obstaculos_);
    for (const Obstaculo* outro : obstaculos_) {
        if (outro == proprio) continue;
        // Another character takes the whole of the walk it is on.
        platform::Vec2 fim = outro->Centro();
        if (const auto* personagem = outro->GetComponent<PersonagemCenario>();
            personagem != nullptr && personagem->etapa_ == Etapa::Andando)
            fim = chao(personagem->posDestino);
        if (DistanciaEntreTrechos(de, para, outro->Centro(), fim) < proprio->raio + outro->raio) return false;
    }
    return true;
}

void PersonagemCenario::Parar() {
    if (rb != nullptr) rb->velocity = platform::Vec3{0.0f};
    if (animator != nullptr) animator->SetBool("andar", false);
    IniciarParada();
}

bool PersonagemCenario::Caminhar() {
    const platform::Vec3 posicao = transform().Position();
    if (platform::Distance(posicao, posDestino) <= kChegada) return false;
    const platform::Vec3 direcao = platform::Normalize(posDestino - posicao);
    if (rb != nullptr) rb->velocity = direcao * velocidade;
    const float fator = engine().GetTime().FixedDeltaTime() * velocidade * 2.0f;
    transform().SetRotation(platform::Slerp(transform().Rotation(), platform::LookRotation(direcao), fator));
    return true;
}

void PersonagemCenario::Esperar(float segundos) {
    const platform::Time& time = engine().GetTime();
    ate_ = time.GameTime() + static_cast<double>(segundos);
    quadroDaEspera_ = time.FrameCount();
}

bool PersonagemCenario::EsperaAcabou() const {
    const platform::Time& time = engine().GetTime();
    return time.FrameCount() > quadroDaEspera_ && time.GameTime() + kFolga >= ate_;
}

}  // namespace tolvane
