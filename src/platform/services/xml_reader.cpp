#include "platform/services/xml_reader.hpp"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/services/xml_entity_check.hpp"

namespace platform {
namespace {

struct FreeReader {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

struct FreeXmlText {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

std::string Text(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Parsing only, never fetching: no network, no DTD loading, entities left as references.
constexpr int kOptions = XML_PARSE_NONET;

void InitializeOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

struct XmlReader::State {
    std::string text;  // the reader parses this buffer in place
    std::unique_ptr<xmlTextReader, FreeReader> reader;
    std::string firstError;
    std::string refused;  // why the text was not handed to the parser at all
};

std::unique_ptr<XmlReader> XmlReader::FromText(std::string text) {
    return std::make_unique<XmlReader>(std::move(text));
}

XmlReader::XmlReader(std::string text) : state_(std::make_unique<State>()) {
    InitializeOnce();
    State* state = state_.get();
    state->text = std::move(text);
    if (DeclaresNestingEntity(state->text)) {
        state->refused = "it declares an entity that refers to other entities";
    } else if (state->text.size() <= static_cast<std::size_t>(INT_MAX)) {
        state->reader.reset(xmlReaderForMemory(state->text.data(), static_cast<int>(state->text.size()),
                                               nullptr, nullptr, kOptions));
    }
    if (state->reader) {
        // Errors come to us instead of libxml2 printing them; the first one is logged on failure.
        xmlTextReaderSetStructuredErrorHandler(
            state->reader.get(),
            [](void* user, xmlErrorPtr error) {
                auto& errors = *static_cast<State*>(user);
                if (error == nullptr || error->level < XML_ERR_ERROR || !errors.firstError.empty()) return;
                std::string message = error->message != nullptr ? error->message : "unknown error";
                while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
                    message.pop_back();
                errors.firstError = "line " + std::to_string(error->line) + ": " + message;
            },
            state);
    }
}

XmlReader::~XmlReader() = default;

void XmlReader::Fail(std::string message) {
    failed_ = true;
    Log::Write("xml: cannot read the document: " + message);
}

bool XmlReader::Read() {
    if (failed_ || ended_) return false;
    if (!state_->reader) {
        Fail(!state_->refused.empty() ? state_->refused
             : state_->text.empty()   ? "it is empty"
                                      : "the parser could not start");
        return false;
    }
    const int result = xmlTextReaderRead(state_->reader.get());
    if (result == 1) return true;
    if (result == 0) {
        ended_ = true;
        return false;
    }
    if (state_->text.find_first_not_of(" \t\r\n") == std::string::npos) {
        Fail("it is empty");
    } else {
        Fail(state_->firstError.empty() ? "malformed document" : state_->firstError);
    }
    return false;
}

XmlNodeType XmlReader::NodeType() const {
    if (!state_->reader || failed_ || ended_) return XmlNodeType::Other;
    switch (xmlTextReaderNodeType(state_->reader.get())) {
        case XML_READER_TYPE_ELEMENT:
            return XmlNodeType::Element;
        case XML_READER_TYPE_END_ELEMENT:
            return XmlNodeType::EndElement;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            return XmlNodeType::Text;
        default:
            return XmlNodeType::Other;
    }
}

std::string XmlReader::Name() const {
    if (!state_->reader || failed_ || ended_) return {};
    return Text(xmlTextReaderConstName(state_->reader.get()));
}

std::string XmlReader::Value() const {
    if (!state_->reader || failed_ || ended_) return {};
    return Text(xmlTextReaderConstValue(state_->reader.get()));
}

bool XmlReader::IsEmptyElement() const {
    if (!state_->reader || failed_ || ended_) return false;
    return xmlTextReaderIsEmptyElement(state_->reader.get()) == 1;
}

std::optional<std::string> XmlReader::GetAttribute(std::string_view name) const {
    if (!state_->reader || failed_ || ended_) return std::nullopt;
    const std::string key(name);
    std::unique_ptr<xmlChar, FreeXmlText> value(
        xmlTextReaderGetAttribute(state_->reader.get(), reinterpret_cast<const xmlChar*>(key.c_str())));
    if (!value) return std::nullopt;
    return Text(value.get());
}

int XmlReader::Depth() const {
    if (!state_->reader || failed_ || ended_) return 0;
    return xmlTextReaderDepth(state_->reader.get());
}

}  // namespace platform
