// The achievement definitions as any text: the XML reader walks it without fault, and the
// achievements manager either keeps all 21 slots of a well-formed document or none at all.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/xml_reader.hpp"
#include "social/conquistas_manager.hpp"

namespace {

using tolvane::ConquistasManager;
using tolvane::fuzz::Check;

// An assets folder of its own whose "XML/conquistas.xml" is the input, removed at the end.
class PastaDeRecursos {
  public:
    static PastaDeRecursos& Get() {
        static PastaDeRecursos pasta;
        return pasta;
    }
    ~PastaDeRecursos() {
        std::error_code ec;
        if (!raiz_.empty()) std::filesystem::remove_all(raiz_, ec);
    }
    PastaDeRecursos(const PastaDeRecursos&) = delete;
    PastaDeRecursos& operator=(const PastaDeRecursos&) = delete;

    void Servir(const std::string& texto) const {
        std::ofstream out(raiz_ / "XML" / "conquistas.xml", std::ios::binary | std::ios::trunc);
        out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
        Check(static_cast<bool>(out), "the fuzz input could be written to the assets folder");
    }

    const platform::Resources& Recursos() const { return recursos_; }
    const platform::GameConfig& Config() const { return config_; }

  private:
    PastaDeRecursos() : raiz_(CriarPasta()), recursos_(raiz_) {
        std::filesystem::create_directories(raiz_ / "XML");
        config_.Set(std::string(ConquistasManager::kPrefixoDaChave) + "C01", "override-C01");
    }

    static std::filesystem::path CriarPasta() {
        std::string modelo = (std::filesystem::temp_directory_path() / "tolvane-fuzz-XXXXXX").string();
        Check(mkdtemp(modelo.data()) != nullptr, "a temporary assets folder could be made");
        return modelo;
    }

    std::filesystem::path raiz_;
    platform::Resources recursos_;
    platform::GameConfig config_;
};

// Walks the whole document asking every question the game asks; false when it is not well-formed.
bool Percorrer(const std::string& texto) {
    platform::XmlReader reader(texto);
    while (reader.Read()) {
        Check(reader.Depth() >= 0, "a node's depth is never negative");
        const platform::XmlNodeType tipo = reader.NodeType();
        const std::string nome = reader.Name();
        const std::string valor = reader.Value();
        if (tipo == platform::XmlNodeType::Element) {
            Check(!nome.empty(), "an element has a name");
            (void)reader.IsEmptyElement();
            for (const char* atributo : {"codigo", "nivel", "valor", "codigoGoogleGames", "tipo", ""}) {
                (void)reader.GetAttribute(atributo);
            }
        } else if (tipo == platform::XmlNodeType::EndElement) {
            Check(!reader.IsEmptyElement(), "an end tag is not an empty element");
        }
        (void)valor;
    }
    Check(!reader.Read(), "a finished reader stays finished");
    Check(reader.NodeType() == platform::XmlNodeType::Other && reader.Name().empty(),
          "a finished reader stands on no node");
    return !reader.HasError();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    PastaDeRecursos::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto = tolvane::fuzz::Text(data, size);
    const bool bemFormado = Percorrer(texto);

    const PastaDeRecursos& pasta = PastaDeRecursos::Get();
    pasta.Servir(texto);
    const ConquistasManager manager(&pasta.Recursos(), &pasta.Config());
    Check(manager.pronto == manager.listaConquistas.has_value(),
          "the manager is ready exactly when it kept a table");
    Check(manager.pronto == bemFormado, "the table is kept exactly for a well-formed document");
    if (!manager.listaConquistas) return 0;
    Check(manager.listaConquistas->size() == ConquistasManager::kTotalDeConquistas, "the table has 21 slots");
    for (const auto& conquista : *manager.listaConquistas) {
        if (!conquista) continue;
        Check(conquista->codigo != "C01" || conquista->codigoGoogleGames == "override-C01",
              "the settings' code replaces the resource's");
    }
    return 0;
}
