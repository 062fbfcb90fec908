#pragma once

#include <string>
#include <string_view>

#include "base/texts/textos.hpp"

namespace tolvane {

// The Portuguese text table.
class Textos_BR : public Textos {
  public:
    Textos_BR();

    std::string GetNomeMapa(std::string_view vl) const override;
    std::string GetCodigoIdioma() const override;
    std::string GetMsgBotaoStartPara(PlataformaAndroid plataforma) const override;
    std::string GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const override;
};

}  // namespace tolvane
