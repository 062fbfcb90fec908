#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/services/data_folder.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/services.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

TEST(ServicesForTests, FillsEverySlotWithADouble) {
    Services services = MakeTestServices();
    EXPECT_NE(std::dynamic_pointer_cast<MemoryPreferenceStore>(services.prefs), nullptr);
    auto http = std::dynamic_pointer_cast<FakeHttpClient>(services.http);
    ASSERT_NE(http, nullptr);
    EXPECT_NE(services.device, nullptr);
    EXPECT_NE(services.gameServices, nullptr);
    EXPECT_NE(services.host, nullptr);
    EXPECT_NE(services.push, nullptr);
    ASSERT_NE(services.resources, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(services.resources->Root())) << services.resources->Root();

    // Pumping like the engine does each frame moves scripted work along.
    http->SetReply("https://config", FakeReply::Text("{}"));
    auto request = services.http->Get("https://config");
    services.http->Pump();
    services.gameServices->Pump();
    EXPECT_TRUE(request->Succeeded());
}

TEST(PrefsDataFolder, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ana"}}, "/data/tolvane"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/tolvane"},
        {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/tolvane"},
        {{{"HOME", "/home/ana"}}, "/home/ana/.local/share/tolvane"},
        {{}, "tolvane-data"},
    };
    test_support::LogCapture log;
    for (const Case& c : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(DataFolderFromEnvironment(lookup), c.expected);
    }
    EXPECT_EQ(log.Lines().size(), 1u);  // only the last case has nowhere proper to go
}

}  // namespace
}  // namespace platform
