#include "base/texts/textos_jp.hpp"

namespace tolvane {

Textos_JP::Textos_JP() {
    // Fourteen cells of the first texts, and the browser edition's; the other texts stay English.
    static constexpr Cell kCells[] = {
        {&Textos::sim, "はい"},
        {&Textos::nao, "いいえ"},
        {&Textos::svBateria, "エコノミーモード"},
        {&Textos::audio, "オーディオ"},
        {&Textos::idioma, "言語"},
        {&Textos::configuracoes, "設定"},
        {&Textos::jogoPausado, "ポーズ"},
        {&Textos::melhor, "ベスト"},
        {&Textos::conectado, "接続"},
        {&Textos::resgatar, "購入データを引き継ぐ"},
        {&Textos::msg05, "購入品を探しています"},
        {&Textos::removerAds, "広告を外す"},
        {&Textos::maisJogos, "More Games"},
        {&Textos::obrigado, "あざっす!"},
        {&Textos::girarAparelho, "端末を横向きにしてプレイしてください"},
        {&Textos::atualizacaoPronta, "新しいバージョンの準備ができました"},
        {&Textos::aplicarAtualizacao, "今すぐ更新"},
        {&Textos::jogoEncerrado, "ゲームは終了しました"},
        {&Textos::iniciarDeNovo, "もう一度始める"},
        {&Textos::instalar, "インストール"},
        {&Textos::dicaIos, "共有から「ホーム画面に追加」を選んでください"},
        {&Textos::tentarDeNovo, "再試行"},
        {&Textos::falhouCarregar, "ゲームを読み込めませんでした"},
        {&Textos::exportarProgresso, "進行データを書き出す"},
        {&Textos::importarProgresso, "読み込む"},
        {&Textos::importacaoRecusada, "このファイルはTolvaneの進行データではありません"},
        {&Textos::confirmarImportacao, "この端末の進行データを読み込んだデータに置き換えますか?"},
        {&Textos::armazenamentoCheio, "保存容量がいっぱいで、進行データを保存できませんでした"},
        {&Textos::armazenamentoRecusado,
         "ブラウザがデータの保存を拒否しているため、進行データは保持されません"},
        {&Textos::naoPodeIniciar, "Tolvaneを起動できません"},
        {&Textos::semWebGl2,
         "このブラウザはゲームの描画に必要なWebGL "
         "2に対応していません。最新のChrome、Edge、Firefox、Safariを使い、ハードウェアアクセラレーションが有"
         "効か確認してください。"},
        {&Textos::enderecoInvalido, "アドレスにゲームが受け付けないパラメータがあります："},
        {&Textos::jaAberto, "Tolvaneはすでに開いています"},
        {&Textos::jaAbertoExplicacao,
         "Tolvaneはこのブラウザの別のタブかウィンドウで動いています。そちらで遊ぶか、閉じてからこのページを再"
         "読み込みしてください。"},
        {&Textos::transferirConta, "他の端末"},
        {&Textos::seuCodigoDeTransferencia, "他の端末で使うコード（10分間有効）："},
        {&Textos::entrarParaTransferir, "サインインするとコードが表示されます"},
        {&Textos::semCodigoAgora, "今はコードを取得できません。後でもう一度お試しください"},
        {&Textos::digiteOCodigo, "他の端末のコード："},
        {&Textos::usarCodigo, "コードを使う"},
        {&Textos::contaTransferida, "完了：この端末はそのアカウントで遊びます"},
        {&Textos::codigoRecusado, "そのコードは使えませんでした"},
    };
    Apply(kCells);
}

std::string Textos_JP::GetCodigoIdioma() const {
    return "ja";
}

std::string Textos_JP::GetNomeMapa(std::string_view vl) const {
    static constexpr LevelNames kNames = {
        "Porto", "Base Militar", "Shopping Center", "", "",
    };
    return LevelName(kNames, vl);
}

std::string Textos_JP::GetMsgBotaoStartPara(PlataformaAndroid plataforma) const {
    static constexpr StartPrompts kPrompts = {"Pressione o botão select", "Pressione o botão start"};
    return StartPrompt(kPrompts, plataforma);
}

std::string Textos_JP::GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const {
    static constexpr TweetPieces kPieces = {
        "Eu acabei de fazer ", " pontos jogando Tolvane, criado pela @PerselGames, que baixei de graça ",
        "da #AmazonAppStore",  "da #GalaxyApps",
        "do #GooglePlay",
    };
    return Tweet(kPieces, pontos, plataforma);
}

}  // namespace tolvane
