#include "platform/services/web/xml_node_list.hpp"

#include "platform/services/json.hpp"

namespace platform {
namespace {

// Deeper than any document of ours; the JSON of a tree this deep stays within what ParseJson reads.
constexpr int kMaxDepth = 200;

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

const std::string* TextMember(const Json& node, const char* name) {
    const auto found = node.find(name);
    return found != node.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

bool Walk(const Json& children, int depth, std::vector<XmlNode>& nodes, std::string& error) {
    if (!children.is_array()) {
        error = "children are not a list";
        return false;
    }
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    for (const Json& child : children) {
        const std::string* kind = child.is_object() ? TextMember(child, "k") : nullptr;
        const std::string* name = kind != nullptr ? TextMember(child, "n") : nullptr;
        if (kind == nullptr || name == nullptr) {
            error = "a node without kind or name";
            return false;
        }
        const std::string* value = TextMember(child, "v");
        XmlNode node{XmlNodeType::Other, *name, value != nullptr ? *value : std::string(), depth, false, {}};
        if (*kind == "e") {
            node.type = XmlNodeType::Element;
            node.value.clear();
            if (const auto attributes = child.find("a"); attributes != child.end()) {
                if (!attributes->is_array()) {
                    error = "attributes are not a list";
                    return false;
                }
                for (const Json& pair : *attributes) {
                    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                        !pair[1].is_string()) {
                        error = "an attribute is not a name and a value";
                        return false;
                    }
                    node.attributes.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
                }
            }
            const auto inner = child.find("c");
            if (inner != child.end() && !inner->is_array()) {
                error = "children are not a list";
                return false;
            }
            const bool hasChildren = inner != child.end() && !inner->empty();
            node.empty = !hasChildren;
            XmlNode end{XmlNodeType::EndElement, node.name, {}, depth, false, node.attributes};
            nodes.push_back(std::move(node));
            if (hasChildren) {
                if (!Walk(*inner, depth + 1, nodes, error)) return false;
                nodes.push_back(std::move(end));
            }
        } else if (*kind == "t") {
            node.type = IsBlank(node.value) ? XmlNodeType::Other : XmlNodeType::Text;
            nodes.push_back(std::move(node));
        } else if (*kind == "c") {
            node.type = XmlNodeType::Text;
            nodes.push_back(std::move(node));
        } else if (*kind == "m" || *kind == "p" || *kind == "d") {
            if (*kind == "d") node.value.clear();
            nodes.push_back(std::move(node));
        } else {
            error = "a node of an unknown kind";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<XmlNode>> XmlNodesFromTree(std::string_view treeJson, std::string& error) {
    const std::optional<Json> tree = ParseJson(treeJson);
    if (!tree) {
        error = "the tree is not JSON";
        return std::nullopt;
    }
    std::vector<XmlNode> nodes;
    if (!Walk(*tree, 0, nodes, error)) return std::nullopt;
    return nodes;
}

}  // namespace platform
