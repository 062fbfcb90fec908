/*
 * Plays the account transfer window through the real menu on a headless engine, with fake game
 * services answering in place of a network. The fixture leaves the menu at About; the tests go on
 * by clicking widgets by name and reading their texts. Replies arrive only while frames run, so a
 * test steps the engine between a request and the check of its result. The fake also records the
 * codes it was sent, which shows what left the window and what was held back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/texts/textos.hpp"
#include "content/account_transfer.hpp"
#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/text.hpp"
#include "social/social_helper.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Twelve characters, one for each cell from casa1 to casa12.
constexpr const char* kCode = "HK7M2QRSTUV9";

// The menu as it ships, on a network whose accounts move by code, at About's "Other device".
class AccountTransferTest : public ::testing::Test {
  protected:
    // The services are set up before the menu loads and About opens, so both meet the network in
    // its final state. The load is checked with EXPECT because a fatal ASSERT cannot be used in a
    // constructor.
    explicit AccountTransferTest(bool codes = true) {
        engine = std::make_unique<platform::Engine>(
            std::make_unique<platform::Services>(platform::MakeTestServices()));
        games = std::static_pointer_cast<platform::FakeGameServices>(engine->GetServices().gameServices);
        games->SetCompleteAfterPumps(1);
        if (codes) games->SetTransferCode(kCode);
        engine->SetBackend(&backend);
        RegisterContent(*engine);
        EXPECT_TRUE(engine->LoadSceneImmediately("Menu"));
        Frames(60);
        Click("btOpcoes");
        Click("btSobre");
    }
    // Detaches the backend while both objects are alive. The members are then destroyed in reverse
    // order, the engine before the backend.
    ~AccountTransferTest() override { engine->SetBackend(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Click(const std::string& name) {
        EXPECT_EQ(platform::ClickByName(*engine, name), platform::ClickResult::Clicked) << name;
        Frames(3);
    }
    // False both for an object that does not exist and for one that is hidden, itself or through a
    // parent.
    bool Shown(const char* name) {
        const platform::GameObject* object = engine->FindObjectIncludingInactive(name);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The object must exist and have a text on it or below it: neither pointer is checked.
    std::string TextOf(const std::string& name) {
        return engine->FindObjectIncludingInactive(name)->GetComponentInChildren<platform::Text>(true)->text;
    }
    // Types `code` into the cells as a player would: each cell picked, its letter turned to.
    void Enter(const std::string& code) {
        for (std::size_t i = 0; i < code.size(); ++i) {
            Click("casa" + std::to_string(i + 1));
            const auto letter = TrocaDeConta::kAlfabeto.find(code[i]);
            // An empty cell stands before the first letter, so the letter at index 0 takes one
            // press and the one at index 3 takes four. The cells must start empty and the
            // characters must be in kAlfabeto: find gives npos for others, and the loop would not
            // end.
            for (std::size_t k = 0; k <= letter; ++k) Click("btLetraAcima");
        }
    }

    platform::HeadlessBackend backend;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::FakeGameServices> games;
};

class AccountTransferWithoutCodesTest : public AccountTransferTest {
  protected:
    AccountTransferWithoutCodesTest() : AccountTransferTest(false) {}
};

TEST_F(AccountTransferWithoutCodesTest, AboutIsAsItWasWhereTheNetworkKeepsNoAccounts) {
    EXPECT_TRUE(Shown("btSeguirNoTwitter"));
    EXPECT_FALSE(Shown("btOutroAparelho"));
}

TEST_F(AccountTransferTest, ThisDevicesCodeNeedsASignIn) {
    Click("btOutroAparelho");
    ASSERT_TRUE(Shown("janelaOutroAparelho"));
    const tolvane::Textos& textos = tolvane::Textos::GetInstance();
    EXPECT_EQ(TextOf("codigoDesteAparelho"), textos.entrarParaTransferir);
    Click("btFecharOutroAparelho");

    // The sign-in is requested here but completes after a pump, hence the frames before the window
    // is opened again.
    games->SetAuthenticateResult(true);
    games->Authenticate([](bool) {});
    Frames(2);
    Click("btOutroAparelho");
    Frames(2);
    // The hyphens are for reading only; kCode has none.
    EXPECT_EQ(TextOf("codigoDesteAparelho"), textos.seuCodigoDeTransferencia + "\nHK7M-2QRS-TUV9");
}

TEST_F(AccountTransferTest, TheLettersTurnRoundTheAlphabetBothWays) {
    Click("btOutroAparelho");
    EXPECT_EQ(TextOf("casa1"), "_");
    // No cell was picked yet: the window opens with casa1 selected.
    Click("btLetraAbaixo");
    EXPECT_EQ(TextOf("casa1"), "9") << "back from an empty cell: the last letter";
    Click("btLetraAcima");
    EXPECT_EQ(TextOf("casa1"), "A") << "on from the last: the first";
    Click("casa12");
    Click("btLetraAcima");
    EXPECT_EQ(TextOf("casa12"), "A");
    EXPECT_EQ(TextOf("casa1"), "A");
    EXPECT_EQ(TextOf("casa2"), "_");
}

TEST_F(AccountTransferTest, OnlyAWholeCodeIsSentAndATakenOneBringsTheAccountsBestsBack) {
    const tolvane::Textos& textos = tolvane::Textos::GetInstance();
    Click("btOutroAparelho");
    Enter("HK7M2QRSTUV");  // one letter short
    Click("btUsarCodigo");
    EXPECT_TRUE(games->RedeemedCodes().empty());
    EXPECT_EQ(TextOf("estadoDoCodigo"), textos.digiteOCodigo);

    // A wrong last letter: refused, and the device stays as it was.
    Click("casa12");
    // casa12 is still empty, so one press gives A and the code sent ends in A.
    Click("btLetraAcima");
    Click("btUsarCodigo");
    Frames(2);
    ASSERT_EQ(games->RedeemedCodes().size(), 1u);
    EXPECT_EQ(games->RedeemedCodes()[0], "HK7M2QRSTUVA");
    EXPECT_EQ(TextOf("estadoDoCodigo"), textos.codigoRecusado);
    EXPECT_FALSE(games->IsAuthenticated());

    Click("casa12");
    // The cell now holds A, at index 0, so reaching 9 takes exactly its index in presses. That is
    // one fewer than from an empty cell, which is why k starts at 1 here and at 0 in Enter.
    for (std::size_t k = 1; k <= TrocaDeConta::kAlfabeto.find('9'); ++k) Click("btLetraAcima");
    Click("btUsarCodigo");
    Frames(2);
    ASSERT_EQ(games->RedeemedCodes().size(), 2u);
    // Both attempts stay in the list, the refused one first.
    EXPECT_EQ(games->RedeemedCodes()[1], kCode);
    EXPECT_EQ(TextOf("estadoDoCodigo"), textos.contaTransferida);
    EXPECT_TRUE(games->IsAuthenticated());
    // The synchronisation after a sign-in: the account's achievements, then each of its five boards.
    Frames(10);
    EXPECT_EQ(games->ScoreLoads().size(), 5u);
    EXPECT_FALSE(tolvane::SocialHelper::Sincronizando());
}

}  // namespace
}  // namespace content
