#include "social/conquistas_manager.hpp"

#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/xml_reader.hpp"
#include "progress/player_info.hpp"

namespace tolvane {
namespace {

platform::GameServices* ServicosDeJogo() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->GetServices().gameServices.get() : nullptr;
}

bool Autenticado() {
    const platform::GameServices* servicos = ServicosDeJogo();
    return servicos != nullptr && servicos->IsAuthenticated();
}

std::optional<std::int32_t> LerInteiro(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

TipoConquista LerTipo(const std::string& text) {
    if (text == "estrelas") return TipoConquista::ESTRELAS;
    if (text == "noturno") return TipoConquista::NOTURNO;
    return TipoConquista::INDEFINIDO;
}

void Recusar(std::size_t numero, const char* motivo) {
    platform::Log::Write(std::string(ConquistasManager::kRecurso) + ": achievement " +
                         std::to_string(numero) + " skipped: " + motivo);
}

// One definition from the element the reader stands on; nullopt (and a log line) when a required
// attribute is missing or unreadable.
std::optional<Conquista> LerConquista(const platform::XmlReader& reader, std::size_t numero,
                                      const platform::GameConfig* config) {
    Conquista conquista;
    conquista.codigo = reader.GetAttribute("codigo").value_or("");
    const auto nivel = reader.GetAttribute("nivel");
    const auto valor = reader.GetAttribute("valor");
    conquista.codigoGameCenter = reader.GetAttribute("codigoGameCenter").value_or("");
    const auto codigoGoogleGames = reader.GetAttribute("codigoGoogleGames");
    const auto tipo = reader.GetAttribute("tipo");
    const std::optional<std::int32_t> limite = valor ? LerInteiro(*valor) : std::nullopt;
    const char* falta = !nivel               ? "no nivel"
                        : !valor             ? "no valor"
                        : !codigoGoogleGames ? "no codigoGoogleGames"
                        : !tipo              ? "no tipo"
                        : !limite            ? "valor is not a whole number"
                                             : nullptr;
    if (falta != nullptr) {
        Recusar(numero, falta);
        return std::nullopt;
    }

    conquista.nomeNivel = *nivel;
    conquista.valor = *limite;
    conquista.tipo = LerTipo(*tipo);
    conquista.codigoGoogleGames = *codigoGoogleGames;
    if (config != nullptr && !conquista.codigo.empty()) {
        conquista.codigoGoogleGames = config->Get(
            std::string(ConquistasManager::kPrefixoDaChave) + conquista.codigo, *codigoGoogleGames);
    }
    return conquista;
}

}  // namespace

std::unique_ptr<ConquistasManager> ConquistasManager::instance;
const bool ConquistasManager::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.reset(); });

ConquistasManager& ConquistasManager::GetInstance() {
    if (!instance) {
        platform::Engine* engine = platform::Engine::Current();
        const platform::Resources* resources = nullptr;
        const platform::GameConfig* config = nullptr;
        if (engine != nullptr) {
            resources = engine->GetServices().resources.get();
            config = engine->GetServices().config.get();
        }
        instance = std::make_unique<ConquistasManager>(resources, config);
    }
    return *instance;
}

ConquistasManager::ConquistasManager(const platform::Resources* resources,
                                     const platform::GameConfig* config) {
    Carregar(resources, config);
}

void ConquistasManager::Carregar(const platform::Resources* resources, const platform::GameConfig* config) {
    pronto = false;
    listaConquistas.reset();
    if (resources == nullptr) return;
    std::optional<std::string> texto = resources->LoadText(kRecurso);
    if (!texto) return;

    std::vector<std::optional<Conquista>> lidas(kTotalDeConquistas);
    std::size_t encontradas = 0;
    platform::XmlReader reader(std::move(*texto));
    while (reader.Read()) {
        // Only start tags: the end tag of a <Conquista></Conquista> written out in full is not a
        // second definition.
        if (reader.NodeType() != platform::XmlNodeType::Element || reader.Name() != "Conquista") continue;
        const std::size_t numero = ++encontradas;
        if (numero > kTotalDeConquistas) {
            Recusar(numero, "the table holds 21");
            continue;
        }
        lidas[numero - 1] = LerConquista(reader, numero, config);
    }
    if (reader.HasError()) {
        // A damaged document is not half-trusted: the game runs without achievements.
        platform::Log::Write(std::string(kRecurso) + ": not well-formed XML, no achievements this run");
        return;
    }
    listaConquistas = std::move(lidas);
    pronto = true;
}

void ConquistasManager::VerificarDesempenho(const std::string& nivel, bool deNoite, int pontos,
                                            int estrelasConquistadas) {
    if (!pronto || !listaConquistas || !Autenticado()) return;
    for (const std::optional<Conquista>& conquista : *listaConquistas) {
        if (!conquista || conquista->nomeNivel != nivel) continue;
        switch (conquista->tipo) {
            case TipoConquista::ESTRELAS:
                if (conquista->valor <= estrelasConquistadas) DesbloquearConquista(*conquista);
                break;
            case TipoConquista::NOTURNO:
                if (deNoite && conquista->valor <= pontos) DesbloquearConquista(*conquista);
                break;
            case TipoConquista::INDEFINIDO:
                break;
        }
    }
}

void ConquistasManager::DesbloquearConquista(const Conquista& conquista) {
    platform::GameServices* servicos = ServicosDeJogo();
    if (servicos == nullptr || !servicos->IsAuthenticated()) return;
    if (!aoReportar_) aoReportar_ = [](bool) {};  // the platform keeps the state; the answer is not needed
    servicos->ReportProgress(conquista.codigoGoogleGames, 100.0, aoReportar_);
}

void ConquistasManager::SincronizarConquistas(const std::string& idSocial) {
    if (!listaConquistas) return;
    auto& niveis = PlayerInfo::GetInstance().GetNiveisDesbloqueados();
    for (const std::optional<Conquista>& conquista : *listaConquistas) {
        if (!conquista || conquista->tipo != TipoConquista::ESTRELAS ||
            conquista->codigoGoogleGames != idSocial) {
            continue;
        }
        for (NivelInfo& nivel : niveis) {
            if (nivel.nome == conquista->nomeNivel && nivel.estrelas < conquista->valor) {
                nivel.estrelas = conquista->valor;
                break;
            }
        }
    }
}

}  // namespace tolvane
