#include "base/texts/textos_br.hpp"

namespace tolvane {

Textos_BR::Textos_BR() {
    static constexpr Cell kCells[] = {
        {&Textos::sim, "Sim"},
        {&Textos::nao, "Não"},
        {&Textos::sair, "Sair"},
        {&Textos::moedas, "Moedas"},
        {&Textos::msg01, "Carregando loja..."},
        {&Textos::msg02, "Loja indisponível no momento.\nPor favor, tente mais tarde."},
        {&Textos::vibrar, "Vibrar"},
        {&Textos::svBateria, "Poupar Bateria"},
        {&Textos::audio, "Áudio"},
        {&Textos::versao, "Versão"},
        {&Textos::idioma, "Idioma"},
        {&Textos::configuracoes, "Configurações"},
        {&Textos::jogoPausado, "Jogo em pausa"},
        {&Textos::ladoErrado, "Lado errado"},
        {&Textos::fimDoTempo, "Acabou o tempo"},
        {&Textos::melhor, "Melhor"},
        {&Textos::msg03, "Sem bônus no momento"},
        {&Textos::resultados, "Resultados"},
        {&Textos::bonus, "Bônus"},
        {&Textos::msg04, "Dobrar moedas ->"},
        {&Textos::novoMelhor, "Novo melhor"},
        {&Textos::msgSocial,
         "Tolvane tem Conquistas e Placares. Clique no botão grande abaixo para se conectar ao Google Games "
         "e desbloquear essas funções."},
        {&Textos::conectandoSocial, "Conectando ao Google Games. Por favor, aguarde."},
        {&Textos::conectado, "Conectado"},
        {&Textos::falhouConexao, "A conexão falhou"},
        {&Textos::agoraNao, "Agora não"},
        {&Textos::sombras, "Sombras"},
        {&Textos::sincronizando, "sincronizando dados..."},
        {&Textos::criadoPor, "Criado por"},
        {&Textos::musicaPor, "Música"},
        {&Textos::sonsPor, "Efeitos sonoros"},
        {&Textos::sobre, "Sobre"},
        {&Textos::resgatar, "Resgatar"},
        {&Textos::msg05, "Resgatando compras. Por favor, aguarde."},
        {&Textos::msg06, "Anúncios automáticos removidos"},
        {&Textos::removerAds, "Remover anúncios"},
        {&Textos::msg07, "Pressione um botão para continuar"},
        {&Textos::maisJogos, "Mais jogos"},
        {&Textos::obrigado, "Obrigado!"},
        {&Textos::msg08, "Um presente!"},
        {&Textos::msg09, "Siga-nos no Twitter ->"},
        {&Textos::entendi, "Certo"},
        {&Textos::claro, "Claro"},
        {&Textos::msg10, "Curtindo o jogo?"},
        {&Textos::msg11, "Gostaria de avaliar o Tolvane agora?"},
        {&Textos::msg12, "Por favor, quando puder, entre em nosso site e envie seu feedback"},
        {&Textos::depois, "Depois"},
        {&Textos::continuar, "Continuar?"},
        {&Textos::gratis, "Grátis"},
        {&Textos::girarAparelho, "Gire o aparelho para jogar na horizontal"},
        {&Textos::atualizacaoPronta, "Uma nova versão está pronta"},
        {&Textos::aplicarAtualizacao, "Atualizar agora"},
        {&Textos::jogoEncerrado, "O jogo terminou"},
        {&Textos::iniciarDeNovo, "Começar de novo"},
        {&Textos::instalar, "Instalar"},
        {&Textos::dicaIos, "Compartilhar, depois Adicionar à Tela de Início"},
        {&Textos::tentarDeNovo, "Tentar de novo"},
        {&Textos::falhouCarregar, "Não foi possível carregar o jogo"},
        {&Textos::exportarProgresso, "Exportar meu progresso"},
        {&Textos::importarProgresso, "Importar"},
        {&Textos::importacaoRecusada, "Este arquivo não é um progresso do Tolvane"},
        {&Textos::confirmarImportacao, "Substituir o progresso deste aparelho pelo importado?"},
        {&Textos::armazenamentoCheio, "Armazenamento cheio: não foi possível salvar seu progresso"},
        {&Textos::armazenamentoRecusado, "O navegador recusa guardar dados: seu progresso não será mantido"},
        {&Textos::naoPodeIniciar, "Não foi possível iniciar o Tolvane"},
        {&Textos::semWebGl2,
         "Este navegador não oferece WebGL 2, com o qual o jogo desenha. Use um Chrome, Edge, Firefox ou "
         "Safari atual e verifique se a aceleração de hardware está ligada."},
        {&Textos::enderecoInvalido, "O endereço tem um parâmetro que o jogo não aceita:"},
        {&Textos::jaAberto, "O Tolvane já está aberto"},
        {&Textos::jaAbertoExplicacao,
         "O Tolvane está rodando em outra aba ou janela deste navegador. Jogue lá, ou feche-a e recarregue "
         "esta página."},
        {&Textos::transferirConta, "Outro aparelho"},
        {&Textos::seuCodigoDeTransferencia, "Seu código para o outro aparelho (10 minutos):"},
        {&Textos::entrarParaTransferir, "Entre para receber um código"},
        {&Textos::semCodigoAgora, "Sem código agora; tente mais tarde"},
        {&Textos::digiteOCodigo, "Um código do seu outro aparelho:"},
        {&Textos::usarCodigo, "Usar código"},
        {&Textos::contaTransferida, "Pronto: este aparelho agora joga nessa conta"},
        {&Textos::codigoRecusado, "Esse código não foi aceito"},
    };
    Apply(kCells);
}

std::string Textos_BR::GetCodigoIdioma() const {
    return "pt-BR";
}

std::string Textos_BR::GetNomeMapa(std::string_view vl) const {
    static constexpr LevelNames kNames = {
        "Porto", "Base Militar", "Shopping Center", "Halloween", "Polo Norte",
    };
    return LevelName(kNames, vl);
}

std::string Textos_BR::GetMsgBotaoStartPara(PlataformaAndroid plataforma) const {
    static constexpr StartPrompts kPrompts = {"Pressione o botão select", "Pressione o botão start"};
    return StartPrompt(kPrompts, plataforma);
}

std::string Textos_BR::GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const {
    static constexpr TweetPieces kPieces = {
        "Eu acabei de fazer ", " pontos jogando Tolvane, criado pela @PerselGames, que baixei de graça ",
        "da #AmazonAppStore",  "da #GalaxyApps",
        "do #GooglePlay",
    };
    return Tweet(kPieces, pontos, plataforma);
}

}  // namespace tolvane
