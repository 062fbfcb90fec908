#include "platform/services/xml_entity_check.hpp"

namespace platform {
namespace {

constexpr std::string_view kDeclaration = "<!ENTITY";

}  // namespace

bool DeclaresNestingEntity(std::string_view text) {
    // Each search goes on from where the last declaration's scan stopped, so the text is read once.
    std::size_t i = 0;
    for (std::size_t at = text.find(kDeclaration); at != std::string_view::npos;
         at = text.find(kDeclaration, i)) {
        char quote = 0;
        for (i = at + kDeclaration.size(); i < text.size(); ++i) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                } else if (c == '&') {
                    return true;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
    }
    return false;
}

bool DeclaresEntity(std::string_view text) {
    return text.find(kDeclaration) != std::string_view::npos;
}

}  // namespace platform
