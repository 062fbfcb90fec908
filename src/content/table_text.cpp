#include "content/table_text.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace content {

void TableText::OnEnable() {
    Refresh();
}

void TableText::Refresh() {
    auto* label = GetComponent<platform::Text>();
    if (label == nullptr || field == nullptr) return;
    label->text = tolvane::Textos::GetInstance().*field + suffix;
}

void FromTable(platform::Text& label, std::string tolvane::Textos::*field, std::string suffix) {
    auto& table = label.gameObject().AddComponent<TableText>();
    table.field = field;
    table.suffix = std::move(suffix);
    table.Refresh();
}

}  // namespace content
