#pragma once

#include <string>
#include <string_view>

#include "base/texts/textos.hpp"

namespace tolvane {

// The Chinese text table.
class Textos_CN : public Textos {
  public:
    Textos_CN();

    std::string GetNomeMapa(std::string_view vl) const override;
    std::string GetCodigoIdioma() const override;
    std::string GetMsgBotaoStartPara(PlataformaAndroid plataforma) const override;
    std::string GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const override;
};

}  // namespace tolvane
