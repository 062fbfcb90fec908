#include "platform/services/web/xml_node_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/json.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/xml_reader.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::HasSubstr;

// What a reader shows of a node, attributes included.
struct Seen {
    XmlNodeType type;
    std::string name;
    std::string value;
    int depth;
    bool empty;
    std::vector<std::optional<std::string>> attributes;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& node, std::ostream* out) {
    *out << static_cast<int>(node.type) << ' ' << node.name << " '" << node.value << "' depth " << node.depth
         << (node.empty ? " empty" : "");
}

const std::vector<std::string> kAskedAttributes = {"codigo", "nivel", "valor", "tipo", "id", "x", "missing"};

std::vector<Seen> FromDesktopReader(const std::string& text) {
    test_support::LogCapture quiet;
    XmlReader reader(text);
    std::vector<Seen> seen;
    while (reader.Read()) {
        Seen node{reader.NodeType(), reader.Name(),           reader.Value(),
                  reader.Depth(),    reader.IsEmptyElement(), {}};
        if (node.type == XmlNodeType::Element) {
            for (const std::string& name : kAskedAttributes)
                node.attributes.push_back(reader.GetAttribute(name));
        }
        seen.push_back(std::move(node));
    }
    EXPECT_FALSE(reader.HasError()) << text;
    return seen;
}

std::vector<Seen> FromNodes(const std::vector<XmlNode>& nodes) {
    std::vector<Seen> seen;
    for (const XmlNode& node : nodes) {
        Seen each{node.type, node.name, node.value, node.depth, node.empty, {}};
        if (node.type == XmlNodeType::Element) {
            for (const std::string& name : kAskedAttributes) {
                std::optional<std::string> value;
                for (const auto& [key, text] : node.attributes) {
                    if (key == name) value = text;
                }
                each.attributes.push_back(value);
            }
        }
        seen.push_back(std::move(each));
    }
    return seen;
}

std::string Text(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// "prefix:name", as the DOM names nodes.
std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
    return ns != nullptr && ns->prefix != nullptr ? Text(ns->prefix) + ":" + Text(name) : Text(name);
}

// The tree as the page's script hands it over, made here from libxml2's own tree of the document
// (the browser's parser is libxml2 in Chromium too).
Json TreeOf(xmlNode* first) {
    Json out = Json::array();
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        Json entry = Json::object();
        switch (node->type) {
            case XML_ELEMENT_NODE: {
                entry["k"] = "e";
                entry["n"] = QualifiedName(node->ns, node->name);
                Json attributes = Json::array();
                for (xmlAttr* attribute = node->properties; attribute != nullptr;
                     attribute = attribute->next) {
                    std::unique_ptr<xmlChar, decltype(xmlFree)> value(
                        xmlNodeListGetString(node->doc, attribute->children, 1), xmlFree);
                    attributes.push_back(
                        Json::array({QualifiedName(attribute->ns, attribute->name), Text(value.get())}));
                }
                entry["a"] = std::move(attributes);
                entry["c"] = TreeOf(node->children);
                break;
            }
            case XML_TEXT_NODE:
                entry = {{"k", "t"}, {"n", "#text"}, {"v", Text(node->content)}};
                break;
            case XML_CDATA_SECTION_NODE:
                entry = {{"k", "c"}, {"n", "#cdata-section"}, {"v", Text(node->content)}};
                break;
            case XML_COMMENT_NODE:
                entry = {{"k", "m"}, {"n", "#comment"}, {"v", Text(node->content)}};
                break;
            case XML_PI_NODE:
                entry = {{"k", "p"}, {"n", Text(node->name)}, {"v", Text(node->content)}};
                break;
            case XML_DTD_NODE:
                entry = {{"k", "d"}, {"n", Text(node->name)}};
                break;
            default:
                continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string TreeJson(const std::string& text) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
        &xmlFreeDoc);
    EXPECT_NE(doc, nullptr) << text;
    return doc ? ToCompactJson(TreeOf(doc->children)) : "[]";
}

// The browser's reader gives the stream the desktop's does, for the game's own achievements and
// for the kinds of node a document may hold.
TEST(XmlNodeList, WalksATreeInTheDesktopReadersOrder) {
    const Resources resources(TOLVANE_SOURCE_ASSETS);
    const std::optional<std::string> achievements = resources.LoadText("XML/conquistas");
    ASSERT_TRUE(achievements.has_value());
    const std::vector<std::string> documents = {
        *achievements,
        R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE r>
<?style sheet?>
<r x="1">
  <!-- note -->
  <a id="first" x="2">First &amp; best &#x263A;</a>
  <hidden/>
  <note><![CDATA[a < b]]> and <![CDATA[   ]]></note>
  <p>  <b>bold</b> tail </p>
  <n:q xmlns:n="urn:x" n:id="7">text</n:q>
</r>
<!-- after -->)",
        "<r>\t\r\n</r>",
    };
    for (const std::string& document : documents) {
        std::string error;
        const auto nodes = XmlNodesFromTree(TreeJson(document), error);
        ASSERT_TRUE(nodes.has_value()) << error;
        EXPECT_EQ(FromNodes(*nodes), FromDesktopReader(document)) << document.substr(0, 200);
    }
}

// The one difference the tree cannot avoid: <a></a> has no children, as <a/> has none.
TEST(XmlNodeList, AnElementWithoutChildrenIsOneEmptyNode) {
    std::string error;
    const auto nodes = XmlNodesFromTree(R"([{"k":"e","n":"a","a":[],"c":[]}])", error);
    ASSERT_TRUE(nodes.has_value()) << error;
    ASSERT_EQ(nodes->size(), 1u);
    EXPECT_TRUE((*nodes)[0].empty);
}

TEST(XmlNodeList, RefusesATreeOfAnotherForm) {
    std::string deep = "[]";
    for (int level = 0; level < 300; ++level) deep = R"([{"k":"e","n":"a","c":)" + deep + "}]";
    for (const std::string& tree :
         {std::string("not json"), std::string(R"({"k":"e"})"), std::string(R"([{"n":"a"}])"),
          std::string(R"([{"k":"x","n":"a"}])"), std::string(R"([{"k":"e","n":"a","a":[["x"]]}])"),
          std::string(R"([{"k":"e","n":"a","c":{}}])"), deep}) {
        std::string error;
        EXPECT_FALSE(XmlNodesFromTree(tree, error).has_value()) << tree.substr(0, 80);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace platform
