#pragma once

#include <string>

#include "base/texts/textos.hpp"
#include "platform/core/component.hpp"

namespace platform {
class Text;
}

namespace content {

// On a label no game class fills: takes its text from the table in force each time it is shown,
// so a caption follows a change of language at the next opening of its screen.
class TableText : public platform::Component {
  public:
    std::string tolvane::Textos::*field = nullptr;
    std::string suffix;

    void Refresh();

  protected:
    void OnEnable() override;
};

// Puts a TableText on the label and fills it now.
void FromTable(platform::Text& label, std::string tolvane::Textos::*field, std::string suffix = {});

}  // namespace content
