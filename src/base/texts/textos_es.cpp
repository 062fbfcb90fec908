#include "base/texts/textos_es.hpp"

namespace tolvane {

Textos_ES::Textos_ES() {
    static constexpr Cell kCells[] = {
        {&Textos::sim, "Si"},
        {&Textos::nao, "No"},
        {&Textos::sair, "Salir"},
        {&Textos::moedas, "Monedas"},
        {&Textos::msg01, "Cargando tienda"},
        {&Textos::msg02, "Tienda indisponible ahora\nPor favor, intente más tarde."},
        {&Textos::vibrar, "Vibrar"},
        {&Textos::svBateria, "Ahorrar batería"},
        {&Textos::audio, "Audio"},
        {&Textos::versao, "Versión"},
        {&Textos::idioma, "Idioma"},
        {&Textos::configuracoes, "Configuraciones"},
        {&Textos::jogoPausado, "Juego en pausa"},
        {&Textos::ladoErrado, "Lado incorrecto"},
        {&Textos::fimDoTempo, "Acabó el tiempo"},
        {&Textos::melhor, "Mejor"},
        {&Textos::msg03, "Extra no disponible"},
        {&Textos::resultados, "Resultados"},
        {&Textos::bonus, "Extra"},
        {&Textos::msg04, "Doblar monedas ->"},
        {&Textos::novoMelhor, "Nuevo mejor"},
        {&Textos::msgSocial,
         "Tolvane tiene Conquistas y Placas. Clic en el botón grande siguiente para conectarse a lo Google "
         "Games y desbloquear estas funciones."},
        {&Textos::conectandoSocial, "Conectando a lo Google Games. Por favor, espere."},
        {&Textos::conectado, "Conectando"},
        {&Textos::falhouConexao, "Conexión falló"},
        {&Textos::agoraNao, "Ahora no"},
        {&Textos::sombras, "Sombras"},
        {&Textos::sincronizando, "Sincronización de datos..."},
        {&Textos::criadoPor, "Criado por"},
        {&Textos::musicaPor, "Música"},
        {&Textos::sonsPor, "Efectos sonoros"},
        {&Textos::sobre, "Créditos"},
        {&Textos::resgatar, "Rescate"},
        {&Textos::msg05, "Rescatando compras. Por favor, espere."},
        {&Textos::msg06, "Anuncios automáticos eliminados."},
        {&Textos::removerAds, "Retirar anuncios"},
        {&Textos::msg07, "Presione un botón para continuar"},
        {&Textos::maisJogos, "Más juegos"},
        {&Textos::obrigado, "Gracias!"},
        {&Textos::msg08, "Un regalo!"},
        {&Textos::msg09, "Síguenos en Twitter ->"},
        {&Textos::entendi, "Entendí"},
        {&Textos::claro, "Claro"},
        {&Textos::msg10, "¿Aprovechando el juego?"},
        {&Textos::msg11, "¿Quieres evaluar el juego ahora?"},
        {&Textos::msg12, "Por favor, cuando puedas, entra en nuestro sitio y envía tu feedback"},
        {&Textos::depois, "Más tarde"},
        {&Textos::continuar, "¿Continuar?"},
        {&Textos::gratis, "Gratis"},
        {&Textos::girarAparelho, "Gira tu dispositivo para jugar en horizontal"},
        {&Textos::atualizacaoPronta, "Hay una nueva versión lista"},
        {&Textos::aplicarAtualizacao, "Actualizar ahora"},
        {&Textos::jogoEncerrado, "El juego ha terminado"},
        {&Textos::iniciarDeNovo, "Empezar de nuevo"},
        {&Textos::instalar, "Instalar"},
        {&Textos::dicaIos, "Compartir y luego Añadir a pantalla de inicio"},
        {&Textos::tentarDeNovo, "Reintentar"},
        {&Textos::falhouCarregar, "No se pudo cargar el juego"},
        {&Textos::exportarProgresso, "Exportar mi progreso"},
        {&Textos::importarProgresso, "Importar"},
        {&Textos::importacaoRecusada, "Este archivo no es un progreso de Tolvane"},
        {&Textos::confirmarImportacao, "¿Reemplazar el progreso de este dispositivo por el importado?"},
        {&Textos::armazenamentoCheio, "Almacenamiento lleno: no se pudo guardar tu progreso"},
        {&Textos::armazenamentoRecusado,
         "El navegador no permite guardar datos: tu progreso no se conservará"},
        {&Textos::naoPodeIniciar, "Tolvane no puede iniciarse"},
        {&Textos::semWebGl2,
         "Este navegador no ofrece WebGL 2, con el que dibuja el juego. Prueba un Chrome, Edge, Firefox o "
         "Safari actual y comprueba que la aceleración por hardware esté activada."},
        {&Textos::enderecoInvalido, "La dirección tiene un parámetro que el juego no acepta:"},
        {&Textos::jaAberto, "Tolvane ya está abierto"},
        {&Textos::jaAbertoExplicacao,
         "Tolvane se está ejecutando en otra pestaña o ventana de este navegador. Juega allí, o ciérrala y "
         "recarga esta página."},
        {&Textos::transferirConta, "Otro dispositivo"},
        {&Textos::seuCodigoDeTransferencia, "Tu código para el otro dispositivo (10 minutos):"},
        {&Textos::entrarParaTransferir, "Inicia sesión para recibir un código"},
        {&Textos::semCodigoAgora, "Ahora no hay código; inténtalo más tarde"},
        {&Textos::digiteOCodigo, "Un código de tu otro dispositivo:"},
        {&Textos::usarCodigo, "Usar código"},
        {&Textos::contaTransferida, "Listo: este dispositivo ahora juega con esa cuenta"},
        {&Textos::codigoRecusado, "Ese código no fue aceptado"},
    };
    Apply(kCells);
}

std::string Textos_ES::GetCodigoIdioma() const {
    return "es";
}

std::string Textos_ES::GetNomeMapa(std::string_view vl) const {
    static constexpr LevelNames kNames = {
        "Porto", "Base Militar", "Centro Comercial", "Halloween", "Polo Norte",
    };
    return LevelName(kNames, vl);
}

std::string Textos_ES::GetMsgBotaoStartPara(PlataformaAndroid plataforma) const {
    static constexpr StartPrompts kPrompts = {"", ""};
    return StartPrompt(kPrompts, plataforma);
}

std::string Textos_ES::GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const {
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
