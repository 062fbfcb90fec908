#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/plataforma_android.hpp"

namespace tolvane {

// The game's text table. This class holds the English texts; each language subclass overwrites
// them in its constructor. One table is in force at a time, shared by every screen.
class Textos {
  public:
    Textos();
    virtual ~Textos() = default;
    Textos(const Textos&) = default;
    Textos& operator=(const Textos&) = default;

    // The table in force, built on first use.
    static Textos& GetInstance();
    // Builds a fresh table and puts it in force. A table handed out before stays valid (and keeps
    // its texts) until the run ends, so a screen holding one never reads freed memory.
    static void RenovarInstance();

    // The boot prompt while waiting for the remote control's button, for the build's store.
    virtual std::string GetMsgBotaoStart() const;
    // Display name of a level from its identifier; the empty string for anything else.
    virtual std::string GetNomeMapa(std::string_view vl) const;
    // The share text of a match's score, ending with the build's store.
    virtual std::string GetMsgTwitter(int pontos) const;
    // The table's language as a page's `lang` names it ("en", "zh-CN").
    virtual std::string GetCodigoIdioma() const;

    // The same two texts for a chosen store (a build for another store; tests).
    virtual std::string GetMsgBotaoStartPara(PlataformaAndroid plataforma) const;
    virtual std::string GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const;

    std::string sim;
    std::string nao;
    std::string sair;
    std::string moedas;
    std::string msg01;
    std::string msg02;
    std::string vibrar;
    std::string svBateria;
    std::string audio;
    std::string versao;
    std::string idioma;
    std::string configuracoes;
    std::string jogoPausado;
    std::string ladoErrado;
    std::string fimDoTempo;
    std::string melhor;
    std::string msg03;
    std::string resultados;
    std::string bonus;
    std::string msg04;
    std::string novoMelhor;
    std::string msgSocial;
    std::string conectandoSocial;
    std::string conectado;
    std::string falhouConexao;
    std::string agoraNao;
    std::string sombras;
    std::string sincronizando;
    std::string criadoPor;
    std::string musicaPor;
    std::string sonsPor;
    std::string sobre;
    std::string resgatar;
    std::string msg05;
    std::string msg06;
    std::string removerAds;
    std::string msg07;
    std::string maisJogos;
    std::string obrigado;
    std::string msg08;
    std::string msg09;
    std::string entendi;
    std::string claro;
    std::string msg10;
    std::string msg11;
    std::string msg12;
    std::string depois;
    std::string continuar;
    std::string gratis;

    // Texts of the browser edition: the page around the game and the phone's screens.
    std::string girarAparelho;             // the view is upright: turn the device sideways
    std::string atualizacaoPronta;         // a new version is ready
    std::string aplicarAtualizacao;        // the button that applies it
    std::string jogoEncerrado;             // the page after the game has quit
    std::string iniciarDeNovo;             // the button that starts it again
    std::string instalar;                  // install to the home screen
    std::string dicaIos;                   // how to install where the browser offers no button
    std::string tentarDeNovo;              // retry after a failed load
    std::string falhouCarregar;            // the game could not be loaded
    std::string exportarProgresso;         // About screen: save the record to a file
    std::string importarProgresso;         // About screen: read it back
    std::string importacaoRecusada;        // the chosen file is not a saved record
    std::string confirmarImportacao;       // asks before the record is replaced
    std::string armazenamentoCheio;        // the browser's storage is full
    std::string armazenamentoRecusado;     // the browser refuses to store anything
    std::string naoPodeIniciar;            // the title of a start that cannot go on
    std::string semWebGl2;                 // the browser gives no WebGL 2 to draw with
    std::string enderecoInvalido;          // the address has a parameter the game does not take
    std::string jaAberto;                  // the game runs in another tab already
    std::string jaAbertoExplicacao;        // where it runs, and what to do
    std::string transferirConta;           // another device: move the account there or bring one here
    std::string seuCodigoDeTransferencia;  // the code shown for the other device, valid ten minutes
    std::string entrarParaTransferir;      // no code without sign-in
    std::string semCodigoAgora;            // no code could be had
    std::string digiteOCodigo;             // the field for the other device's code
    std::string usarCodigo;                // takes the entered code
    std::string contaTransferida;          // the code was taken: this device plays on that account
    std::string codigoRecusado;            // the code was refused or could not be sent

  protected:
    // One cell of a language's column: which field, and its text.
    struct Cell {
        std::string Textos::*field;
        const char* text;
    };
    // A language's names of the five levels, in the order Porto, Militar, Shopping, Halloween, Natal.
    struct LevelNames {
        const char* porto;
        const char* militar;
        const char* shopping;
        const char* halloween;
        const char* natal;
    };
    // The boot prompt on the Amazon build and on any other.
    struct StartPrompts {
        const char* amazon;
        const char* other;
    };
    // The share text: opening, the score, middle, then the store's ending.
    struct TweetPieces {
        const char* opening;
        const char* middle;
        const char* amazon;
        const char* samsung;
        const char* other;
    };

    void Apply(std::span<const Cell> cells);
    static std::string LevelName(const LevelNames& names, std::string_view vl);
    static std::string StartPrompt(const StartPrompts& prompts, PlataformaAndroid plataforma);
    static std::string Tweet(const TweetPieces& pieces, int pontos, PlataformaAndroid plataforma);

  private:
    static std::unique_ptr<Textos> instance;
    // Tables replaced during this run; kept so that references handed out earlier stay valid.
    static std::vector<std::unique_ptr<Textos>> retired;
    static const bool resetRegistered;
};

}  // namespace tolvane
