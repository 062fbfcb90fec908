#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/resources.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::TempFolder;
using test_support::WriteFile;

class ResourcesFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(assets / "XML");
        fs::create_directories(assets / "Texts");
        WriteFile(assets / "XML" / "achievements.xml", "<achievements/>");
        WriteFile(assets / "XML" / "achievements.json", "{}");  // the .xml comes first
        WriteFile(assets / "Texts" / "credits.txt", "credits");
        WriteFile(assets / "Texts" / "tips.json", "[\"tip\"]");
        WriteFile(assets / "Texts" / "plain", "no extension");
        WriteFile(assets / "Texts" / "a..b.txt", "dots inside a name");
        WriteFile(folder / "outside.txt", "must not be reachable");
    }

    TempFolder folder;
    fs::path assets = folder / "assets";
    Resources resources{assets};
    LogCapture log;
};

TEST_F(ResourcesFolder, FindsAPathAsGivenOrWithTheKnownExtensions) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"XML/achievements", "<achievements/>"},
        {"XML/achievements.json", "{}"},
        {"Texts/credits", "credits"},
        {"Texts/tips", "[\"tip\"]"},
        {"Texts/plain", "no extension"},
        {"Texts/a..b", "dots inside a name"},
        {"Texts/./credits", "credits"},
        {"Texts/missing", std::nullopt},
        {"Texts", std::nullopt},  // a folder is not a resource
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(resources.LoadText(path), expected) << path;
}

TEST_F(ResourcesFolder, RefusesPathsThatCouldLeaveTheFolder) {
    const std::string absolute = (folder / "outside.txt").string();
    for (const std::string& path :
         {std::string("../outside"), std::string("XML/../../outside"), std::string("XML/.."), absolute,
          std::string("/etc/hostname"), std::string(""), std::string("Texts/credits\0.txt", 17)}) {
        log.Clear();
        EXPECT_EQ(resources.LoadText(path), std::nullopt) << path;
        EXPECT_EQ(log.Lines().size(), 1u) << path;
    }
}

TEST(ResourcesRoot, PrefersTheFolderBesideTheProgram) {
    TempFolder folder;
    const fs::path program = folder / "bin";
    const fs::path fallback = folder / "source-assets";
    fs::create_directories(program);
    EXPECT_EQ(ChooseAssetsRoot(program, fallback), fallback);
    fs::create_directories(program / "assets");
    EXPECT_EQ(ChooseAssetsRoot(program, fallback), program / "assets");
    EXPECT_EQ(ChooseAssetsRoot(fs::path(), fallback), fallback);
}

}  // namespace
}  // namespace platform
