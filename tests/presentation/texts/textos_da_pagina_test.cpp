#include "base/texts/textos_da_pagina.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "base/texts/textos_br.hpp"
#include "base/texts/textos_cn.hpp"
#include "base/texts/textos_es.hpp"
#include "base/texts/textos_jp.hpp"
#include "platform/core/engine.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

struct Tabela {
    const char* nome;
    std::unique_ptr<Textos> (*criar)();
    const char* idioma;
};
template <class T>
std::unique_ptr<Textos> Criar() {
    return std::make_unique<T>();
}
const Tabela kTabelas[] = {
    {"Textos", Criar<Textos>, "en"},       {"Textos_BR", Criar<Textos_BR>, "pt-BR"},
    {"Textos_ES", Criar<Textos_ES>, "es"}, {"Textos_CN", Criar<Textos_CN>, "zh-CN"},
    {"Textos_JP", Criar<Textos_JP>, "ja"},
};

// The page reads these names; a renamed or missing one leaves a button without its text.
TEST(TextosDaPagina, ThePageReadsExactlyTheseNames) {
    std::set<std::string> chaves;
    for (const TextoDaPagina& t : TextosDaPagina()) chaves.insert(std::string(t.chave));
    const std::set<std::string> esperadas = {
        "turnDevice",     "updateReady",   "updateApply",   "gameEnded",   "startAgain",
        "install",        "iosHint",       "retry",         "loadFailed",  "exportProgress",
        "importProgress", "importRefused", "importConfirm", "storageFull", "storageRefused",
        "cannotStart",    "noWebGl2",      "badAddress",    "alreadyOpen", "alreadyOpenText"};
    EXPECT_EQ(chaves, esperadas);
    EXPECT_EQ(TextosDaPagina().size(), esperadas.size()) << "a name given twice";
}

// Every table speaks every new text in its own language: none is empty, and none of the four
// translated tables left one in English.
TEST(TextosDaPagina, EveryTableHasEveryTextInItsOwnLanguage) {
    const Textos ingles;
    EXPECT_EQ(ingles.dicaIos, "Share, then Add to Home Screen");
    for (const Tabela& tabela : kTabelas) {
        const auto textos = tabela.criar();
        EXPECT_EQ(textos->GetCodigoIdioma(), tabela.idioma) << tabela.nome;
        const bool traduzida = std::string(tabela.nome) != "Textos";
        for (const TextoDaPagina& t : TextosDaPagina()) {
            const std::string& texto = (*textos).*t.campo;
            EXPECT_FALSE(texto.empty()) << tabela.nome << " " << t.chave;
            if (traduzida) {
                EXPECT_NE(texto, ingles.*t.campo) << tabela.nome << " " << t.chave;
            }
        }
    }
}

TEST(TextosDaPagina, TheFileHoldsTheLanguageAndEachTextUnderItsName) {
    const Textos_JP jp;
    const auto arquivo = nlohmann::json::parse(ArquivoTextosDaPagina(jp));
    EXPECT_EQ(arquivo.at("lang"), "ja");
    EXPECT_EQ(arquivo.size(), TextosDaPagina().size() + 1);
    for (const TextoDaPagina& t : TextosDaPagina()) {
        EXPECT_EQ(arquivo.at(std::string(t.chave)).get<std::string>(), jp.*t.campo) << t.chave;
    }
}

// The browser build ships the committed file as it is: it must say what the table in force says.
// After a change to a table, `cmake --build --preset debug --target page_texts` writes it again.
TEST(TextosDaPagina, TheCommittedFileIsWhatTheTableInForceGives) {
    platform::Engine engine{nullptr};
    const std::string arquivo =
        platform::test_support::ReadFile(std::string(TOLVANE_SOURCE_ASSETS) + "/../web/page-texts.json");
    EXPECT_EQ(arquivo, ArquivoTextosDaPagina(Textos::GetInstance()))
        << "web/page-texts.json is out of date: build the target page_texts";
    EXPECT_EQ(nlohmann::json::parse(arquivo).at("lang"), "zh-CN");
}

}  // namespace
}  // namespace tolvane
