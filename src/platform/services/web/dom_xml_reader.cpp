#if defined(__EMSCRIPTEN__)

// The browser's XmlReader: the page's DOMParser reads the document, and the reader walks the tree
// it built (see xml_node_list.hpp) in the libxml2 reader's order. The browser's parser expands the
// entities a document declares, where the desktop leaves them as references; so that a document
// never reads differently in the two, one that declares any entity is refused here.

#include <emscripten.h>

#include <climits>

#include "platform/core/log.hpp"
#include "platform/services/web/browser_text.hpp"
#include "platform/services/web/xml_node_list.hpp"
#include "platform/services/xml_entity_check.hpp"
#include "platform/services/xml_reader.hpp"

// clang-format off
// 1: parsed, the tree's JSON left for browser_text; 0: refused, the parser's message left instead.
EM_JS(int, tolvane_xml_parse, (const char* text, int bytes), {
    try {
        const doc = new DOMParser().parseFromString(UTF8ToString(text, bytes), "application/xml");
        const errors = [
            ...doc.getElementsByTagNameNS("http://www.w3.org/1999/xhtml", "parsererror"),
            ...doc.getElementsByTagNameNS("http://www.mozilla.org/newlayout/xml/parsererror.xml", "parsererror"),
        ];
        if (errors.length > 0) {
            const detail = errors[0].querySelector("div") || errors[0];
            Module["tolvaneText"] = (detail.textContent || "malformed document").trim().split(String.fromCharCode(10))[0];
            return 0;
        }
        const walk = (parent) => {
            const out = [];
            for (const node of parent.childNodes) {
                switch (node.nodeType) {
                    case Node.ELEMENT_NODE:
                        out.push({k: "e", n: node.nodeName, a: Array.from(node.attributes, (a) => [a.name, a.value]),
                                  c: walk(node)});
                        break;
                    case Node.TEXT_NODE: out.push({k: "t", n: "#text", v: node.data}); break;
                    case Node.CDATA_SECTION_NODE: out.push({k: "c", n: "#cdata-section", v: node.data}); break;
                    case Node.PROCESSING_INSTRUCTION_NODE: out.push({k: "p", n: node.target, v: node.data}); break;
                    case Node.COMMENT_NODE: out.push({k: "m", n: "#comment", v: node.data}); break;
                    case Node.DOCUMENT_TYPE_NODE: out.push({k: "d", n: node.name}); break;
                }
            }
            return out;
        };
        Module["tolvaneText"] = JSON.stringify(walk(doc));
        return 1;
    } catch (e) {
        Module["tolvaneText"] = String(e && e.message ? e.message : e);
        return 0;
    }
});
// clang-format on

namespace platform {
namespace {

// The desktop's parser refuses a text that is not UTF-8; the browser's would read it with
// replacement characters, so it is checked here first.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

struct XmlReader::State {
    std::vector<XmlNode> nodes;
    std::size_t next = 0;  // the node the next Read moves to
    std::string refused;   // why the document cannot be read, told at the first Read
    const XmlNode* Current() const { return next > 0 && next <= nodes.size() ? &nodes[next - 1] : nullptr; }
};

std::unique_ptr<XmlReader> XmlReader::FromText(std::string text) {
    return std::make_unique<XmlReader>(std::move(text));
}

XmlReader::XmlReader(std::string text) : state_(std::make_unique<State>()) {
    State& state = *state_;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        state.refused = "it is empty";
    } else if (DeclaresNestingEntity(text)) {
        state.refused = "it declares an entity that refers to other entities";
    } else if (DeclaresEntity(text)) {
        state.refused = "it declares entities, which the browser's parser would expand";
    } else if (text.size() > static_cast<std::size_t>(INT_MAX) || !IsUtf8(text)) {
        state.refused = "malformed document: it is not UTF-8 text";
    } else if (tolvane_xml_parse(text.data(), static_cast<int>(text.size())) == 0) {
        state.refused = browser::TakeText();
        if (state.refused.empty()) state.refused = "malformed document";
    } else {
        std::string error;
        auto nodes = XmlNodesFromTree(browser::TakeText(), error);
        if (nodes) {
            state.nodes = std::move(*nodes);
        } else {
            state.refused = "the browser's tree could not be read: " + error;
        }
    }
}

XmlReader::~XmlReader() = default;

void XmlReader::Fail(std::string message) {
    failed_ = true;
    Log::Write("xml: cannot read the document: " + message);
}

bool XmlReader::Read() {
    if (failed_ || ended_) return false;
    if (!state_->refused.empty()) {
        Fail(state_->refused);
        return false;
    }
    if (state_->next >= state_->nodes.size()) {
        ended_ = true;
        return false;
    }
    ++state_->next;
    return true;
}

XmlNodeType XmlReader::NodeType() const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    return node != nullptr ? node->type : XmlNodeType::Other;
}

std::string XmlReader::Name() const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    return node != nullptr ? node->name : std::string();
}

std::string XmlReader::Value() const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    return node != nullptr ? node->value : std::string();
}

bool XmlReader::IsEmptyElement() const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    return node != nullptr && node->empty;
}

std::optional<std::string> XmlReader::GetAttribute(std::string_view name) const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    if (node == nullptr) return std::nullopt;
    for (const auto& [key, value] : node->attributes) {
        if (key == name) return value;
    }
    return std::nullopt;
}

int XmlReader::Depth() const {
    const XmlNode* node = failed_ || ended_ ? nullptr : state_->Current();
    return node != nullptr ? node->depth : 0;
}

}  // namespace platform

#endif
