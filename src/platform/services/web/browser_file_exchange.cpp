#if defined(__EMSCRIPTEN__)

#include "platform/services/web/browser_file_exchange.hpp"

#include <emscripten.h>

#include <utility>

#include "platform/core/log.hpp"
#include "platform/services/web/browser_text.hpp"

// clang-format off
EM_JS(int, tolvane_file_offer, (const char* name, int nameBytes, const char* type, int typeBytes,
                                const char* text, int textBytes), {
    try {
        const blob = new Blob([UTF8ToString(text, textBytes)], {type: UTF8ToString(type, typeBytes)});
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name, nameBytes);
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The pick's state in Module["tolvaneFilePick"]: "waiting", then "text" (in tolvaneText) or "none".
EM_JS(void, tolvane_file_choose, (int maxBytes), {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json";
    input.style.display = "none";
    Module["tolvaneFilePick"] = {state: "waiting", text: ""};
    const pick = Module["tolvaneFilePick"];
    const finish = (state, text) => {
        if (pick.state !== "waiting") return;
        pick.state = state;
        pick.text = text || "";
        input.remove();
    };
    input.addEventListener("change", () => {
        const file = input.files && input.files[0];
        if (!file || file.size > maxBytes) return finish("none");
        file.text().then(text => finish("text", text), () => finish("none"));
    });
    input.addEventListener("cancel", () => finish("none"));
    document.body.appendChild(input);
    input.click();
});

// 0: still waiting (or nothing asked), 1: a text (now in tolvaneText), 2: nothing picked.
EM_JS(int, tolvane_file_taken, (), {
    const pick = Module["tolvaneFilePick"];
    if (!pick || pick.state === "waiting") return 0;
    Module["tolvaneFilePick"] = null;
    if (pick.state !== "text") return 2;
    Module["tolvaneText"] = pick.text;
    return 1;
});

EM_JS(void, tolvane_page_reload, (), {
    window.location.reload();
});
// clang-format on

namespace platform {

bool BrowserFileExchange::Offer(std::string_view fileName, std::string_view mimeType, std::string_view text) {
    const bool offered = tolvane_file_offer(fileName.data(), static_cast<int>(fileName.size()),
                                            mimeType.data(), static_cast<int>(mimeType.size()), text.data(),
                                            static_cast<int>(text.size())) != 0;
    Log::Write(offered ? "files: offered " + std::string(fileName)
                       : "files: could not offer " + std::string(fileName));
    return offered;
}

void BrowserFileExchange::Choose(std::function<void(std::optional<std::string>)> done) {
    waiting_ = std::move(done);
    tolvane_file_choose(static_cast<int>(kMaxBytes));
}

void BrowserFileExchange::Pump() {
    if (!waiting_) return;
    const int taken = tolvane_file_taken();
    if (taken == 0) return;
    auto done = std::exchange(waiting_, nullptr);
    if (taken == 1) {
        done(browser::TakeText());
    } else {
        done(std::nullopt);
    }
}

void BrowserFileExchange::Restart() {
    Log::Write("files: starting the game again");
    tolvane_page_reload();
}

}  // namespace platform

#endif
