#include "base/texts/textos_cn.hpp"

namespace tolvane {

Textos_CN::Textos_CN() {
    static constexpr Cell kCells[] = {
        {&Textos::sim, "确定"},
        {&Textos::nao, "取消"},
        {&Textos::sair, "推出"},
        {&Textos::moedas, "金币"},
        {&Textos::msg01, "加载商店中...."},
        {&Textos::msg02, "商店现在不可用。\n请稍后再试。"},
        {&Textos::vibrar, "震动"},
        {&Textos::svBateria, "省电模式"},
        {&Textos::audio, "音效"},
        {&Textos::versao, "版本"},
        {&Textos::idioma, "语言"},
        {&Textos::configuracoes, "设置"},
        {&Textos::jogoPausado, "游戏暂停"},
        {&Textos::ladoErrado, "错误的边"},
        {&Textos::fimDoTempo, "时间结束"},
        {&Textos::melhor, "最佳"},
        {&Textos::msg03, "没有奖励"},
        {&Textos::resultados, "结果"},
        {&Textos::bonus, "奖励"},
        {&Textos::msg04, "双倍金币 ->"},
        {&Textos::novoMelhor, "新纪录"},
        {&Textos::msgSocial,
         "Tolvane has Achievements and Leaderboards. Click on the big button bellow to login with Google "
         "Games and unlock those features."},
        {&Textos::conectandoSocial, "Connecting to Google Games. Please, wait."},
        {&Textos::conectado, "Connected"},
        {&Textos::falhouConexao, "Connection failed"},
        {&Textos::agoraNao, "不,谢谢"},
        {&Textos::sombras, "阴影"},
        {&Textos::sincronizando, "同步数据中..."},
        {&Textos::criadoPor, "Criado por"},
        {&Textos::musicaPor, "Música"},
        {&Textos::sonsPor, "Efectos sonoros"},
        {&Textos::sobre, "Créditos"},
        {&Textos::resgatar, "找回"},
        {&Textos::msg05, "找回购买。请等待。"},
        {&Textos::msg06, "自动删除广告"},
        {&Textos::removerAds, "移除广告"},
        {&Textos::msg07, "点击任意按钮继续"},
        {&Textos::maisJogos, "Más juegos"},
        {&Textos::obrigado, "Gracias!"},
        {&Textos::msg08, "给你的礼物!"},
        {&Textos::msg09, "Síguenos en Twitter ->"},
        {&Textos::entendi, "确定"},
        {&Textos::claro, "Claro"},
        {&Textos::msg10, "¿Aprovechando el juego?"},
        {&Textos::msg11, "¿Quieres evaluar el juego ahora?"},
        {&Textos::msg12, "Por favor, cuando puedas, entra en nuestro sitio y envía tu feedback"},
        {&Textos::depois, "Más tarde"},
        {&Textos::continuar, "继续?"},
        {&Textos::gratis, "免费"},
        {&Textos::girarAparelho, "请将设备横过来游戏"},
        {&Textos::atualizacaoPronta, "新版本已就绪"},
        {&Textos::aplicarAtualizacao, "立即更新"},
        {&Textos::jogoEncerrado, "游戏已结束"},
        {&Textos::iniciarDeNovo, "重新开始"},
        {&Textos::instalar, "安装"},
        {&Textos::dicaIos, "点击分享，然后选择“添加到主屏幕”"},
        {&Textos::tentarDeNovo, "重试"},
        {&Textos::falhouCarregar, "游戏加载失败"},
        {&Textos::exportarProgresso, "导出我的进度"},
        {&Textos::importarProgresso, "导入"},
        {&Textos::importacaoRecusada, "此文件不是 Tolvane 的进度文件"},
        {&Textos::confirmarImportacao, "要用导入的进度替换此设备上的进度吗?"},
        {&Textos::armazenamentoCheio, "存储空间已满，无法保存进度"},
        {&Textos::armazenamentoRecusado, "浏览器拒绝存储数据，进度将不会被保留"},
        {&Textos::naoPodeIniciar, "Tolvane 无法启动"},
        {&Textos::semWebGl2,
         "此浏览器不支持游戏绘图所需的 WebGL 2。请使用最新版的 Chrome、Edge、Firefox 或 "
         "Safari，并确认已开启硬件加速。"},
        {&Textos::enderecoInvalido, "网址中有游戏不接受的参数："},
        {&Textos::jaAberto, "Tolvane 已经打开"},
        {&Textos::jaAbertoExplicacao,
         "Tolvane 正在此浏览器的另一个标签页或窗口中运行。请在那里游戏，或将其关闭后重新加载此页面。"},
        {&Textos::transferirConta, "其他设备"},
        {&Textos::seuCodigoDeTransferencia, "你在另一台设备上使用的代码（10分钟内有效）："},
        {&Textos::entrarParaTransferir, "登录后获取代码"},
        {&Textos::semCodigoAgora, "暂时无法获取代码，请稍后再试"},
        {&Textos::digiteOCodigo, "输入另一台设备上的代码："},
        {&Textos::usarCodigo, "使用代码"},
        {&Textos::contaTransferida, "完成：此设备现在使用该账户"},
        {&Textos::codigoRecusado, "该代码未被接受"},
    };
    Apply(kCells);
}

std::string Textos_CN::GetCodigoIdioma() const {
    return "zh-CN";
}

std::string Textos_CN::GetNomeMapa(std::string_view vl) const {
    static constexpr LevelNames kNames = {
        "港口", "军事基地", "商场", "万圣节", "北极",
    };
    return LevelName(kNames, vl);
}

std::string Textos_CN::GetMsgBotaoStartPara(PlataformaAndroid plataforma) const {
    static constexpr StartPrompts kPrompts = {"点击选择按钮继续", "点击开始按钮继续"};
    return StartPrompt(kPrompts, plataforma);
}

std::string Textos_CN::GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const {
    static constexpr TweetPieces kPieces = {
        "Acabo de hacer ",
        " puntos jugando Tolvane, creado por @PerselGames, que descargué gratuitamente ",
        "de la #AmazonAppStore",
        "de la #GalaxyApps",
        "del #GooglePlay",
    };
    return Tweet(kPieces, pontos, plataforma);
}

}  // namespace tolvane
