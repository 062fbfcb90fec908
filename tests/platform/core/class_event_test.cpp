#include <gtest/gtest.h>

#include "match/game_manager.hpp"
#include "platform/core/class_event.hpp"
#include "platform/core/engine.hpp"

namespace platform {
namespace {

// A class with a class-wide event of its own and no reset written for it.
struct Announcer {
    static ClassEvent<int> Announced;
};
ClassEvent<int> Announcer::Announced;

TEST(ClassEventTest, AnEventAddedToAClassForgetsItsHandlersWhenANewRunBegins) {
    Engine first{nullptr};
    int heard = 0;
    Announcer::Announced.Subscribe([&](int value) { heard += value; });
    Announcer::Announced.Raise(2);
    EXPECT_EQ(heard, 2);
    Engine second{nullptr};  // a new engine is a new run
    Announcer::Announced.Raise(5);
    EXPECT_EQ(heard, 2) << "the last run's handler was called";
    EXPECT_TRUE(Announcer::Announced.Empty());
    // The new run's own handlers are heard.
    Announcer::Announced.Subscribe([&](int value) { heard += value; });
    Announcer::Announced.Raise(1);
    EXPECT_EQ(heard, 3);
}

// The game's own class-wide events, with no list of them anywhere.
TEST(ClassEventTest, TheMatchsEventsClearBetweenRuns) {
    Engine first{nullptr};
    int heard = 0;
    tolvane::GameManager::PartidaComecou.Subscribe([&] { ++heard; });
    tolvane::GameManager::SaidaIniciada.Subscribe([&] { ++heard; });
    Engine second{nullptr};
    tolvane::GameManager::PartidaComecou.Raise();
    tolvane::GameManager::SaidaIniciada.Raise();
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace platform
