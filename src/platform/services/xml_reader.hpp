#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class XmlNodeType {
    Element,
    EndElement,
    Text,   // character data, CDATA included
    Other,  // whitespace between elements, comments, processing instructions, declarations
};

// A forward-only reader over an XML document held in memory. An end tag is a node of its own
// carrying the element's name; an empty element such as <a/> is a single Element node with
// IsEmptyElement() true and no EndElement. The document never reaches the network or the disk:
// no DTD loading, no external or substituted entities.
class XmlReader {
    struct State;

  public:
    static std::unique_ptr<XmlReader> FromText(std::string text);
    explicit XmlReader(std::string text);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Moves to the next node. False at the end of the document or on a parse error (HasError
    // tells which; the error is logged once).
    bool Read();
    bool HasError() const { return failed_; }

    XmlNodeType NodeType() const;
    std::string Name() const;
    std::string Value() const;
    bool IsEmptyElement() const;
    std::optional<std::string> GetAttribute(std::string_view name) const;
    int Depth() const;

  private:
    void Fail(std::string message);

    std::unique_ptr<State> state_;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace platform
