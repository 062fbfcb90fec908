#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/xml_reader.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using test_support::LogCapture;
using test_support::TempFolder;
using test_support::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Node {
    XmlNodeType type;
    std::string name;
    std::string value;
    int depth;
    bool empty;
    bool operator==(const Node&) const = default;
};

void PrintTo(const Node& node, std::ostream* out) {
    *out << static_cast<int>(node.type) << ' ' << node.name << " '" << node.value << "' depth " << node.depth
         << (node.empty ? " empty" : "");
}

// The nodes other than whitespace and the like, in document order.
std::vector<Node> ReadAll(XmlReader& reader, int& others) {
    std::vector<Node> nodes;
    others = 0;
    for (int guard = 0; guard < 10000 && reader.Read(); ++guard) {
        if (reader.NodeType() == XmlNodeType::Other) {
            ++others;
            continue;
        }
        nodes.push_back(
            {reader.NodeType(), reader.Name(), reader.Value(), reader.Depth(), reader.IsEmptyElement()});
    }
    return nodes;
}

TEST(XmlReader, ReadsNodesInDocumentOrder) {
    auto reader = XmlReader::FromText(R"(<?xml version="1.0" encoding="UTF-8"?>
<achievements version="2">
  <!-- comment -->
  <achievement id="first" points="10">First &amp; best &#x263A;</achievement>
  <hidden/>
  <note><![CDATA[a < b]]></note>
</achievements>)");

    std::vector<std::optional<std::string>> attributes;
    std::vector<Node> nodes;
    int others = 0;
    while (reader->Read()) {
        if (reader->NodeType() == XmlNodeType::Other) {
            ++others;
            continue;
        }
        nodes.push_back(
            {reader->NodeType(), reader->Name(), reader->Value(), reader->Depth(), reader->IsEmptyElement()});
        if (reader->Name() == "achievements" && reader->NodeType() == XmlNodeType::Element) {
            attributes.push_back(reader->GetAttribute("version"));
        }
        if (reader->Name() == "achievement" && reader->NodeType() == XmlNodeType::Element) {
            attributes.push_back(reader->GetAttribute("id"));
            attributes.push_back(reader->GetAttribute("points"));
            attributes.push_back(reader->GetAttribute("missing"));
        }
    }
    EXPECT_FALSE(reader->HasError());
    EXPECT_GT(others, 0);  // whitespace and the comment
    EXPECT_THAT(nodes, ElementsAre(Node{XmlNodeType::Element, "achievements", "", 0, false},
                                   Node{XmlNodeType::Element, "achievement", "", 1, false},
                                   Node{XmlNodeType::Text, "#text", "First & best \u263A", 2, false},
                                   Node{XmlNodeType::EndElement, "achievement", "", 1, false},
                                   Node{XmlNodeType::Element, "hidden", "", 1, true},
                                   Node{XmlNodeType::Element, "note", "", 1, false},
                                   Node{XmlNodeType::Text, "#cdata-section", "a < b", 2, false},
                                   Node{XmlNodeType::EndElement, "note", "", 1, false},
                                   Node{XmlNodeType::EndElement, "achievements", "", 0, false}));
    EXPECT_THAT(attributes, ElementsAre("2", "first", "10", std::nullopt));
    EXPECT_FALSE(reader->Read());  // stays at the end
}

TEST(XmlReader, MalformedInputStopsWithOneLogLineAndNothingOnStandardError) {
    for (const char* text : {"", "plain words", "<a><b></a>", "<a>", "<a x='1' x='2'/>", "<a/><b/>",
                             "<a>&undefined;</a>", "<a>\xff</a>"}) {
        LogCapture log;
        ::testing::internal::CaptureStderr();
        auto reader = XmlReader::FromText(text);
        int others = 0;
        ReadAll(*reader, others);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(reader->HasError()) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_EQ(printed, "") << text;
        EXPECT_FALSE(reader->Read()) << text;
    }
}

TEST(XmlReader, ReportsWhereTheDocumentBroke) {
    LogCapture log;
    auto reader = XmlReader::FromText("<a>\n<b>\n</a>");
    while (reader->Read()) {
    }
    ASSERT_TRUE(reader->HasError());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("line 3"));
}

// Nothing outside the text reaches the reader: declared entities stay references, and external
// entities and DTDs are never loaded, so their contents (and attribute defaults) never show.
TEST(XmlReader, LoadsNoEntitiesAndNoDtd) {
    TempFolder folder;
    WriteFile(folder / "secret.txt", "SECRET-TEXT");
    WriteFile(folder / "secret.dtd", "<!ATTLIST a leak CDATA \"SECRET-DEFAULT\">");
    const std::string base = "file://" + folder.Path().string();
    const std::vector<std::string> documents = {
        R"(<!DOCTYPE a [<!ENTITY e "SECRET-INTERNAL">]><a>&e;</a>)",
        R"(<!DOCTYPE a [<!ENTITY x SYSTEM ")" + base + R"(/secret.txt">]><a>&x;</a>)",
        R"(<!DOCTYPE a SYSTEM ")" + base + R"(/secret.dtd"><a>text</a>)",
    };
    for (const std::string& document : documents) {
        LogCapture log;
        auto reader = XmlReader::FromText(document);
        bool sawRoot = false;
        while (reader->Read()) {
            EXPECT_THAT(reader->Value(), ::testing::Not(HasSubstr("SECRET"))) << document;
            if (reader->NodeType() == XmlNodeType::Element && reader->Name() == "a") {
                sawRoot = true;
                EXPECT_EQ(reader->GetAttribute("leak"), std::nullopt) << document;
            }
        }
        EXPECT_TRUE(sawRoot) << document;
        EXPECT_FALSE(reader->HasError()) << document;
    }
}

// Entities built from other entities are how a few hundred bytes make the parser work for minutes
// (ten levels of ten references with a loop at the bottom); such a document is refused unread.
TEST(XmlReader, RefusesEntitiesThatReferToOtherEntities) {
    std::string nested = R"(<!DOCTYPE r [<!ENTITY a0 "lol&a0;">)";
    for (int level = 1; level < 10; ++level) {
        nested += "<!ENTITY a" + std::to_string(level) + " '";
        for (int i = 0; i < 10; ++i) nested += "&a" + std::to_string(level - 1) + ";";
        nested += "'>";
    }
    nested += R"(]><r><Conquista codigo="&a9;"/></r>)";
    const std::vector<std::string> documents = {
        nested,
        R"(<!DOCTYPE r [<!ENTITY a "x"><!ENTITY b "&a;&a;">]><r b="&b;"/>)",
        R"(<!DOCTYPE r [<!ENTITY a '&#38;a;'>]><r/>)",
    };
    for (const std::string& document : documents) {
        LogCapture log;
        auto reader = XmlReader::FromText(document);
        EXPECT_FALSE(reader->Read()) << document;
        EXPECT_TRUE(reader->HasError()) << document;
        EXPECT_THAT(log.Lines(), ElementsAre("xml: cannot read the document: it declares an entity that "
                                             "refers to other entities"))
            << document;
    }
}

}  // namespace
}  // namespace platform
