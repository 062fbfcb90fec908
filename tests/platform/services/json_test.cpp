#include <gtest/gtest.h>

#include <string>

#include "platform/services/json.hpp"

namespace platform {
namespace {

TEST(Json, CompactTextKeepsInsertionOrderAndUtf8) {
    Json value;
    value["zebra"] = 1;
    value["apple"] = "maçã 日本";
    value["list"] = Json::array({true, nullptr, 2.5});
    EXPECT_EQ(ToCompactJson(value), R"({"zebra":1,"apple":"maçã 日本","list":[true,null,2.5]})");
}

TEST(Json, InvalidUtf8IsReplacedInsteadOfThrowing) {
    Json value = {{"name", std::string("ab\xff\xfe") + "c"}};
    std::string text;
    ASSERT_NO_THROW(text = ToCompactJson(value));
    EXPECT_EQ(text,
              "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD"
              "c\"}");
}

TEST(Json, ParseRoundTripsAndKeepsOrder) {
    const std::string text = R"({"b":[1,{"y":2,"x":3}],"a":"ção"})";
    const auto parsed = ParseJson(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(ToCompactJson(*parsed), text);
    EXPECT_EQ((*parsed)["b"][1]["x"], 3);
}

TEST(Json, MalformedTextGivesNothing) {
    const std::string deep(100000, '[');
    for (const std::string& text :
         {std::string(""), std::string("{"), std::string(R"({"a":1,})"), std::string("[1] [2]"),
          std::string("nul"), std::string("\"ab\xff\""), std::string(R"({"a" 1})"),
          std::string("[1, 2") + '\0' + "]", deep, deep + std::string(100000, ']')}) {
        std::optional<Json> parsed;
        ASSERT_NO_THROW(parsed = ParseJson(text)) << text.substr(0, 20);
        EXPECT_FALSE(parsed.has_value()) << text.substr(0, 20);
    }
}

TEST(Json, NestingIsAcceptedUpToTheLimit) {
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const auto deepest = ParseJson(nested(512));
    ASSERT_TRUE(deepest.has_value());
    EXPECT_EQ(ToCompactJson(*deepest), nested(512));
    EXPECT_FALSE(ParseJson(nested(513)).has_value());
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseJson("[\"" + std::string(600, '[') + "\\\"\"]").has_value());
    EXPECT_FALSE(ParseJson("[\"\\\"\"," + nested(512) + "]").has_value());
}

TEST(Json, DuplicateKeysAreFoundInAnyObjectButNotAcrossObjects) {
    const struct {
        const char* text;
        bool duplicate;
    } cases[] = {
        {R"({"m":1,"m":2})", true},
        {R"({"nj":[{"nome":"a","nome":"b"}]})", true},
        {R"({"o":{"a":1},"o":{"a":1}})", true},
        {R"({"a":{"k":1},"b":{"k":1},"k":[{"k":2}]})", false},
        {R"([{"k":1},{"k":1}])", false},
        {R"({"m\u0041":1,"mA":2})", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HasDuplicateKeys(c.text), c.duplicate) << c.text;
}

}  // namespace
}  // namespace platform
