#include "content/save_notice.hpp"

#include <utility>

#include "base/texts/textos.hpp"
#include "content/menu_style.hpp"
#include "content/ui_layout.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace content {
namespace {

// Above the game's HUDs and the shop, below a services view and the adverts.
constexpr int kOrdemAviso = 950;
constexpr platform::Vec2 kTamanhoFaixa{1280.0f, 64.0f};
constexpr platform::Color kFundoAviso{0.55f, 0.12f, 0.1f, 0.92f};

}  // namespace

void SaveNotice::Update() {
    const platform::PreferenceStore* prefs = engine().GetServices().prefs.get();
    if (prefs == nullptr) return;
    const platform::PreferenceStoreStatus& status = prefs->Status();
    if (!status.savingOff.empty() && !savingOffShown_) {
        savingOffShown_ = true;
        failuresSeen_ = status.failedSaves;
        Show("Progress cannot be saved now (" + status.savingOff + "); playing on without saving");
    } else if (status.failedSaves != failuresSeen_) {
        failuresSeen_ = status.failedSaves;
        // The storage's own words go to the log; a full or refused storage is told in the game's.
        const tolvane::Textos& textos = tolvane::Textos::GetInstance();
        switch (status.lastSaveProblem) {
            case platform::SaveProblem::StorageFull:
                Show(textos.armazenamentoCheio, status.lastSaveFailure);
                break;
            case platform::SaveProblem::StorageRefused:
                Show(textos.armazenamentoRecusado, status.lastSaveFailure);
                break;
            case platform::SaveProblem::Other:
                Show("Could not save your progress (" + status.lastSaveFailure +
                     "); it is saved at the next chance");
                break;
        }
    }
    if (strip != nullptr && strip->ActiveSelf() && engine().GetTime().UnscaledTime() >= hideAt_) {
        strip->SetActive(false);
    }
}

void SaveNotice::Show(std::string message, const std::string& cause) {
    platform::Log::Write("Notice: " + message + (cause.empty() ? "" : " (" + cause + ")"));
    hideAt_ = engine().GetTime().UnscaledTime() + kSeconds;
    if (text != nullptr) text->text = std::move(message);
    if (strip != nullptr) strip->SetActive(true);
}

void WatchSaving(platform::Engine& engine) {
    engine.Build([&] {
        platform::GameObject& root = ui::OverlayCanvas(engine, "avisoSalvar", kOrdemAviso);

        platform::Image& fundo = ui::Panel(root, "faixaAvisoSalvar", kFundoAviso, platform::Vec2{0.5f, 1.0f},
                                           platform::Vec2{0.0f, -kTamanhoFaixa.y / 2.0f}, kTamanhoFaixa);
        fundo.raycastTarget = false;
        auto& notice = root.AddComponent<SaveNotice>();
        notice.strip = &fundo.gameObject();
        notice.text =
            &ui::Label(*notice.strip, "textoAvisoSalvar", 24.0f, platform::Vec2{0.5f}, platform::Vec2{0.0f},
                       platform::Vec2{kTamanhoFaixa.x - 40.0f, kTamanhoFaixa.y}, style::kTexto);
        notice.text->raycastTarget = false;
        notice.strip->SetActive(false);
    });
}

}  // namespace content
