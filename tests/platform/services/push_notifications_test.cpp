#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/doubles/fake_push_notifications.hpp"
#include "platform/services/push_notifications.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(PushLocal, LogsItsStartUpAsPlainLines) {
    test_support::LogCapture log;
    LocalPushNotifications push;
    push.StartInit("app-1234");
    push.SetNotificationOpenedHandler([](std::string) {});
    push.SetInFocusDisplaying(InFocusDisplay::InAppAlert);
    push.EndInit();
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], HasSubstr("app-1234"));
    EXPECT_THAT(lines[1], HasSubstr("handler registered"));
    EXPECT_THAT(lines[2], HasSubstr("in-app alert"));
}

TEST(PushFake, RecordsTheSetUpAndOpensNotificationsThroughTheHandler) {
    FakePushNotifications push;
    EXPECT_FALSE(push.OpenNotification("{}"));
    push.StartInit("app-1");
    std::string opened;
    push.SetNotificationOpenedHandler([&](std::string payload) { opened = std::move(payload); });
    push.SetInFocusDisplaying(InFocusDisplay::Notification);
    push.EndInit();
    EXPECT_TRUE(push.OpenNotification(R"({"screen":"shop"})"));

    EXPECT_EQ(opened, R"({"screen":"shop"})");
    EXPECT_EQ(push.AppId(), "app-1");
    EXPECT_EQ(push.DisplayMode(), InFocusDisplay::Notification);
    EXPECT_THAT(push.Calls(), ElementsAre("StartInit app-1", "SetNotificationOpenedHandler",
                                          "SetInFocusDisplaying notification", "EndInit"));
}

}  // namespace
}  // namespace platform
