#include "platform/services/web/web_preference_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kRecord =
    R"({"m":350,"r":0,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true}],)"
    R"("o":{"idioma":28,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

std::string StoredText(const MemoryStorageArea& area, const std::string& key) {
    const auto stored = area.Get(key);
    return stored ? stored->text : "<absent>";
}

std::vector<std::string> DamagedKeys(const MemoryStorageArea& area) {
    return area.KeysWithPrefix(WebPreferenceStore::kDamagedPrefix);
}

struct WebPreferencesTest : ::testing::Test {
    std::shared_ptr<MemoryStorageArea> area = std::make_shared<MemoryStorageArea>();
    test_support::LogCapture log;
};

// Every value comes back as what it was, of the kind it was, after a reload; the record is in
// localStorage as its own text, and only a string that could pass for a marker is marked.
TEST_F(WebPreferencesTest, ValuesKeepTheirKindAcrossAReloadAndTheRecordIsStoredAsItIs) {
    const std::vector<PreferenceValue> values = {0,
                                                 -1,
                                                 INT_MIN,
                                                 INT_MAX,
                                                 std::string(),
                                                 std::string("12"),
                                                 std::string("#int:5"),
                                                 std::string("#"),
                                                 std::string("#str:x"),
                                                 std::string("\u4f60\u597d, ol\u00e1"),
                                                 std::string(kRecord)};
    {
        WebPreferenceStore store(area);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string key = "k" + std::to_string(i);
            if (const int* number = std::get_if<int>(&values[i])) {
                store.SetInt(key, *number);
            } else {
                store.SetString(key, std::get<std::string>(values[i]));
            }
        }
        store.SetString("Save", kRecord);
        EXPECT_THAT(area->KeysWithPrefix(""), IsEmpty()) << "written before the flush";
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(StoredText(*area, "tolvane.Save"), kRecord);
    EXPECT_EQ(StoredText(*area, "tolvane.k1"), "#int:-1");
    EXPECT_EQ(StoredText(*area, "tolvane.k5"), "12");
    EXPECT_EQ(StoredText(*area, "tolvane.k6"), "#str:#int:5");

    WebPreferenceStore reloaded(area);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "k" + std::to_string(i);
        if (const int* number = std::get_if<int>(&values[i])) {
            EXPECT_EQ(reloaded.TypeOf(key), PreferenceType::Int) << key;
            EXPECT_EQ(reloaded.GetInt(key, 77), *number) << key;
        } else {
            EXPECT_EQ(reloaded.TypeOf(key), PreferenceType::String) << key;
            EXPECT_EQ(reloaded.GetString(key, "fallback"), std::get<std::string>(values[i])) << key;
        }
    }
    EXPECT_EQ(reloaded.GetString("Save"), kRecord);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// A record put there by hand, as a player or a test page would, reads as the record.
TEST_F(WebPreferencesTest, ARecordWrittenStraightIntoTheStorageIsRead) {
    std::string error;
    ASSERT_TRUE(area->Set("tolvane.Save", kRecord, error));
    ASSERT_TRUE(area->Set("other.Save", "not ours", error));
    WebPreferenceStore store(area);
    EXPECT_EQ(store.GetString("Save"), kRecord);
    EXPECT_THAT(store.Keys(), ElementsAre("Save"));
}

TEST_F(WebPreferencesTest, DeletesReachTheStorageAtTheFlushAndLeaveOtherKeysAlone) {
    std::string error;
    ASSERT_TRUE(area->Set("tolvane-services.player", "{}", error));
    {
        WebPreferenceStore store(area);
        store.SetInt("RmvAds", 1);
        store.SetString("Save", kRecord);
        store.SetInt("Sombras", 0);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("Sombras");
        EXPECT_EQ(StoredText(*area, "tolvane.Sombras"), "#int:0");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_THAT(area->KeysWithPrefix("tolvane."), ElementsAre("tolvane.RmvAds", "tolvane.Save"));
    {
        WebPreferenceStore store(area);
        store.DeleteAll();
        store.SetInt("Social", 1);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_THAT(area->KeysWithPrefix("tolvane."), ElementsAre("tolvane.Social"));
    EXPECT_EQ(StoredText(*area, "tolvane-services.player"), "{}");
}

struct DamagedCase {
    const char* text;
    bool readable;
    const char* reason;
};

class WebPreferencesDamaged : public WebPreferencesTest, public ::testing::WithParamInterface<DamagedCase> {};

// A value that cannot be read is kept aside exactly as it was, the key starts absent (so the game
// starts a fresh record) and the next save writes the key anew.
TEST_P(WebPreferencesDamaged, IsMovedAsideWholeAndTheKeyStartsAbsent) {
    const DamagedCase& damaged = GetParam();
    std::string error;
    if (damaged.readable) {
        ASSERT_TRUE(area->Set("tolvane.Save", damaged.text, error));
    } else {
        area->PutUnreadable("tolvane.Save", damaged.text);
    }
    ASSERT_TRUE(area->Set("tolvane.RmvAds", "#int:1", error));

    WebPreferenceStore store(area);
    EXPECT_FALSE(store.HasKey("Save"));
    EXPECT_EQ(store.GetInt("RmvAds"), 1);
    const std::vector<std::string> aside = DamagedKeys(*area);
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_THAT(aside[0], ::testing::StartsWith("tolvane-damaged.Save."));
    EXPECT_EQ(area->Get(aside[0])->text, damaged.text);
    EXPECT_EQ(area->Get(aside[0])->readable, damaged.readable);
    EXPECT_FALSE(area->Get("tolvane.Save").has_value());
    ASSERT_THAT(log.Lines(), SizeIs(1));
    EXPECT_THAT(log.Lines()[0], HasSubstr(damaged.reason));
    EXPECT_THAT(log.Lines()[0], HasSubstr(aside[0]));

    store.SetString("Save", kRecord);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(StoredText(*area, "tolvane.Save"), kRecord);
    EXPECT_EQ(area->Get(aside[0])->text, damaged.text);

    // A second damaged value goes aside beside the first, never over it.
    ASSERT_TRUE(area->Set("tolvane.Save", "#bad", error));
    WebPreferenceStore again(area);
    EXPECT_THAT(DamagedKeys(*area), SizeIs(2));
}

INSTANTIATE_TEST_SUITE_P(Values, WebPreferencesDamaged,
                         ::testing::Values(DamagedCase{"#int:abc", true, "not a 32-bit integer"},
                                           DamagedCase{"#int:2147483648", true, "not a 32-bit integer"},
                                           DamagedCase{"#int:+5", true, "not a 32-bit integer"},
                                           DamagedCase{"#int:", true, "not a 32-bit integer"},
                                           DamagedCase{"#bool:1", true, "unknown type marker"},
                                           DamagedCase{"{\"m\":1\xEF\xBF\xBD}", false, "not readable text"}));

// When the damaged value cannot be moved aside, nothing is written over it.
TEST_F(WebPreferencesTest, ADamagedValueThatCannotGoAsideIsNeverWrittenOver) {
    std::string error;
    ASSERT_TRUE(area->Set("tolvane.Save", "#weird", error));
    area->SetFull(true);
    WebPreferenceStore store(area);
    EXPECT_FALSE(store.HasKey("Save"));
    store.SetString("Save", kRecord);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(StoredText(*area, "tolvane.Save"), "#weird");

    area->SetFull(false);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(StoredText(*area, "tolvane.Save"), kRecord);
    ASSERT_THAT(DamagedKeys(*area), SizeIs(1));
    EXPECT_EQ(area->Get(DamagedKeys(*area)[0])->text, "#weird");
}

// A full or missing storage loses nothing: the changes wait in memory for the next flush.
TEST_F(WebPreferencesTest, AFlushThatCannotWriteKeepsTheChangesForTheNextOne) {
    area->SetAvailable(false);
    WebPreferenceStore store(area);
    store.SetString("Save", kRecord);
    EXPECT_FALSE(store.Flush());
    area->SetAvailable(true);
    area->SetFull(true);
    store.SetInt("RmvAds", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetString("Save"), kRecord);
    area->SetFull(false);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(StoredText(*area, "tolvane.Save"), kRecord);
    EXPECT_EQ(StoredText(*area, "tolvane.RmvAds"), "#int:1");
    EXPECT_THAT(log.Lines(), SizeIs(3));  // not available at open and at the first flush; full once
}

}  // namespace
}  // namespace platform
