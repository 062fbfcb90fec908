#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/xml_reader.hpp"

namespace platform {

// One node of the forward-only stream the XmlReader gives.
struct XmlNode {
    XmlNodeType type = XmlNodeType::Other;
    std::string name;
    std::string value;
    int depth = 0;
    bool empty = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // elements only, in document order
};

// The browser parses a document into a tree (its DOM); the reader walks it as the desktop's
// libxml2 reader walks the text. The tree comes as JSON: the document's children, each
// {"k": kind, "n": name, "v": value, "a": [[name, value], ...], "c": [children]}, kind being
// "e" element, "t" text, "c" CDATA, "m" comment, "p" processing instruction or "d" doctype.
// As that reader does: an end tag is a node of its own carrying the element's name and its
// attributes; an element without children is one node marked empty (the tree keeps no trace of
// whether it was written <a/> or <a></a>); text made only of spaces, tabs and line breaks, and
// comments, processing instructions and the doctype, are Other nodes. nullopt, with `error` set,
// for a tree of another form.
std::optional<std::vector<XmlNode>> XmlNodesFromTree(std::string_view treeJson, std::string& error);

}  // namespace platform
