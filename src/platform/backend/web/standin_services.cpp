// Temporary: reads nothing until the browser's XML reader is wired.
#if defined(__EMSCRIPTEN__)
#include "platform/services/url_escape.hpp"
#include "platform/services/xml_reader.hpp"

namespace platform {
struct XmlReader::State {};
std::unique_ptr<XmlReader> XmlReader::FromText(std::string text) {
    return std::make_unique<XmlReader>(std::move(text));
}
XmlReader::XmlReader(std::string) : state_(std::make_unique<State>()) {}
XmlReader::~XmlReader() = default;
void XmlReader::Fail(std::string) {
    failed_ = true;
}
bool XmlReader::Read() {
    ended_ = true;
    return false;
}
XmlNodeType XmlReader::NodeType() const {
    return XmlNodeType::Other;
}
std::string XmlReader::Name() const {
    return {};
}
std::string XmlReader::Value() const {
    return {};
}
bool XmlReader::IsEmptyElement() const {
    return false;
}
std::optional<std::string> XmlReader::GetAttribute(std::string_view) const {
    return std::nullopt;
}
int XmlReader::Depth() const {
    return 0;
}
std::string EscapeUrl(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}
}  // namespace platform
#endif
