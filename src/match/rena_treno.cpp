#include "match/rena_treno.hpp"

#include "match/slot.hpp"
#include "platform/anim/animator.hpp"

namespace tolvane {

void RenaTreno::OnCreate() {
    if (animator != nullptr) animator->SetFloat("velocidade", velocidadeAnim);
    if (Slot* s = slot.Get()) {
        Listen(s->alterouMovimentar, [this] { AlterouMovimentar(); });
    }
}

void RenaTreno::AlterouMovimentar() {
    Slot* s = slot.Get();
    if (animator != nullptr && s != nullptr) animator->SetBool("andar", s->GetMovimentar());
}

}  // namespace tolvane
