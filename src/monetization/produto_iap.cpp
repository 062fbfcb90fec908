#include "monetization/produto_iap.hpp"

#include "base/game_info.hpp"

namespace tolvane {

const std::string& ProdutoIAP::GetCodigoLoja() const {
    switch (GameInfo::GetPlataformaAndroid()) {
        case PlataformaAndroid::GOOGLE_PLAY:
            return codGooglePlay;
        case PlataformaAndroid::AMAZON:
            return codAmazonStore;
        case PlataformaAndroid::SAMSUNG:
            return codSamsungApps;
    }
    return codigo;
}

}  // namespace tolvane
