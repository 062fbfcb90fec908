#pragma once

#include <memory>
#include <vector>

#include "base/match_types.hpp"
#include "match/slot.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class AudioClip;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
class Texture;
}  // namespace platform

namespace tolvane {

class Veiculo;

// A power-up that takes a vehicle's place in the queue.
class Item : public Slot {
  public:
    TipoItem tipoDoItem = TipoItem::INDEFINIDO;
    platform::MeshRenderer* auraMesh = nullptr;
    std::shared_ptr<platform::Texture> texturaAura;
    std::shared_ptr<const platform::AudioClip> somDoItem;
    float volumeSom = 1.0f;
    std::vector<platform::MeshRenderer*> meshesItem;
    std::vector<std::shared_ptr<platform::Material>> materiaisInativo;
    std::vector<std::shared_ptr<platform::Material>> matInativoSkinnedExtras;
    std::vector<platform::SkinnedMeshRenderer*> skinnedMeshesExtras;
    float auraOffset = 0.0f;
    // The vehicle this power-up replaced.
    platform::WeakRef<Veiculo> slotOcupado;
    bool coletado = false;

    void SetSlotQueOcupou(Veiculo* s);
    Slot* GetSlotOcupado() const;
    bool GetColetado() const { return coletado; }
    // Only the first call counts: plays the sound once and gives the taken look.
    void Coletou();
    void Desativar();

  protected:
    void OnCreate() override;
    void Update() override;
};

}  // namespace tolvane
