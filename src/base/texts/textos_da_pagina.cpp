#include "base/texts/textos_da_pagina.hpp"

#include <nlohmann/json.hpp>

namespace tolvane {

std::span<const TextoDaPagina> TextosDaPagina() {
    static constexpr TextoDaPagina kTextos[] = {
        {"turnDevice", &Textos::girarAparelho},
        {"updateReady", &Textos::atualizacaoPronta},
        {"updateApply", &Textos::aplicarAtualizacao},
        {"gameEnded", &Textos::jogoEncerrado},
        {"startAgain", &Textos::iniciarDeNovo},
        {"install", &Textos::instalar},
        {"iosHint", &Textos::dicaIos},
        {"retry", &Textos::tentarDeNovo},
        {"loadFailed", &Textos::falhouCarregar},
        {"exportProgress", &Textos::exportarProgresso},
        {"importProgress", &Textos::importarProgresso},
        {"importRefused", &Textos::importacaoRecusada},
        {"importConfirm", &Textos::confirmarImportacao},
        {"storageFull", &Textos::armazenamentoCheio},
        {"storageRefused", &Textos::armazenamentoRecusado},
        {"cannotStart", &Textos::naoPodeIniciar},
        {"noWebGl2", &Textos::semWebGl2},
        {"badAddress", &Textos::enderecoInvalido},
        {"alreadyOpen", &Textos::jaAberto},
        {"alreadyOpenText", &Textos::jaAbertoExplicacao},
    };
    return kTextos;
}

std::string ArquivoTextosDaPagina(const Textos& textos) {
    nlohmann::ordered_json arquivo;
    arquivo["lang"] = textos.GetCodigoIdioma();
    for (const TextoDaPagina& texto : TextosDaPagina())
        arquivo[std::string(texto.chave)] = textos.*texto.campo;
    // Kept readable: the file is committed, and a change to a text shows in its diff.
    return arquivo.dump(2, ' ', false) + "\n";
}

}  // namespace tolvane
