#include "match/item.hpp"

#include "match/aplicar_materiais.hpp"
#include "match/game_manager.hpp"
#include "match/tocar_na_camera.hpp"
#include "match/veiculo.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

void Item::OnCreate() {
    GameManager::SetItemInstanciado(this);
    if (auraMesh != nullptr && texturaAura) auraMesh->material().mainTexture = texturaAura;
}

void Item::Update() {
    if (auraMesh != nullptr) {
        auraMesh->material().mainTextureOffset = platform::Vec2{auraOffset, 0.0f};
        auraOffset += engine().GetTime().DeltaTime();
    }
    Veiculo* ocupado = slotOcupado.Get();
    if (ocupado == nullptr) return;
    if (coletado) {
        // The taken power-up drives off wherever the hidden vehicle is sent.
        SetPosicaoDestino(ocupado->GetPosicaoDestino());
    } else {
        // The hidden vehicle rides along, so it stands here when it takes over.
        ocupado->transform().SetPosition(transform().Position());
    }
}

void Item::SetSlotQueOcupou(Veiculo* s) {
    slotOcupado.Reset(s);
}

Slot* Item::GetSlotOcupado() const {
    return slotOcupado.Get();
}

void Item::Coletou() {
    if (coletado) return;
    coletado = true;
    TocarNaCamera(engine(), somDoItem, volumeSom);
    Desativar();
}

void Item::Desativar() {
    if (auraMesh != nullptr) auraMesh->gameObject().SetActive(false);
    AplicarPorIndice(meshesItem, materiaisInativo);
    AplicarPorIndice(skinnedMeshesExtras, matInativoSkinnedExtras);
}

}  // namespace tolvane
