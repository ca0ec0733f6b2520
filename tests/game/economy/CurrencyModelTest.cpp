// Currency and balance models over a real store: announced and stored amount writes
// (including a subscriber that changes the amount again), loading amounts from stored and
// default texts (bad texts included), the purchase test, and the building price table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/BalanceModel.h"
#include "game/core/PlayerPrefsKeys.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

// Drives CurrencyModel and BalanceModel against a harness store, then compares results, announced
// changes, stored values and error lines with fixed expectations. The currency fixture listens to
// amount changes and hooks store writes, so one SetAmount shows up both as an event and as a
// write. The price tests put a licence number in the store, and some overwrite balance fields by
// name, before asking for the price. Where the log is checked, its capture starts after the setup,
// so lines logged by the setup stay out of the comparison.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// A store in a temporary folder plus a cash record, and a journal of every write that
// reached the file with the cash text stored at that moment.
class CurrencyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<GameHarness>();
    // The fallback "-" marks a write made while the cash key was absent, which keeps it apart from
    // a stored "0".
    harness_->store().SetAfterWriteHook([this] { writes.push_back(harness_->store().GetString("test_cash", "-")); });
    cash.SetConfig(&harness_->content.cash);
    cash.ON_AMOUNT_CHANGE.Add([this](uint64_t p, uint64_t n) { events.emplace_back(p, n); });
  }
  hx::Settings& store() { return harness_->store(); }
  CurrencyConfig& record() { return harness_->content.cash; }

  // Declared before the model, so it is destroyed after it and the store outlives the model that
  // writes to it.
  std::unique_ptr<GameHarness> harness_;
  CurrencyModel cash;
  std::vector<std::pair<uint64_t, uint64_t>> events;
  std::vector<std::string> writes;
};

using Events = std::vector<std::pair<uint64_t, uint64_t>>;
using Writes = std::vector<std::string>;

// The second call finds the amount already at 40, so it neither announces nor writes. A model that
// stored regardless would leave two "40" entries in the journal.
TEST_F(CurrencyFixture, SameAmountTwiceRaisesAndStoresOnce) {
  cash.SetAmount(40);
  cash.SetAmount(40);
  EXPECT_EQ(events, (Events{{0, 40}}));
  EXPECT_EQ(writes, (Writes{"40"}));
  EXPECT_EQ(cash.Amount(), 40u);
}

TEST_F(CurrencyFixture, NestedChangeStoresTheFinalAmountTwice) {
  // A subscriber that tops 5 up to 7: its own write is announced and stored inside the
  // outer one, which then stores the amount as it stands afterwards.
  cash.ON_AMOUNT_CHANGE.Add([this](uint64_t, uint64_t n) {
    // The test for 5 ends the recursion: the nested call announces 7, which does not match. The
    // journal shows "7" twice and no "5", because the announcement runs before the outer write.
    if (n == 5) cash.SetAmount(7);
  });
  cash.SetAmount(5);
  EXPECT_EQ(events, (Events{{0, 5}, {5, 7}}));
  EXPECT_EQ(writes, (Writes{"7", "7"}));
  EXPECT_EQ(cash.Amount(), 7u);
}

// 2^64 - 1 does not fit a signed 64-bit number or a double exactly, so a detour through either
// type would change the twenty digits expected here.
TEST_F(CurrencyFixture, LargestAmountIsStoredAsPlainDigits) {
  cash.SetAmount(kMax);
  EXPECT_EQ(writes, (Writes{"18446744073709551615"}));
  cash.SetAmount(0);
  EXPECT_EQ(store().GetString("test_cash"), "0");
}

// The purchase test is amount >= cost: 105 buys at 105 but not at 106, and 104 does not buy at
// 105. A cost of zero passes as well.
TEST_F(CurrencyFixture, CanBuyAtExactlyTheCost) {
  cash.SetAmount(105);
  EXPECT_TRUE(cash.CanBuyWithCurrency(105));
  EXPECT_TRUE(cash.CanBuyWithCurrency(0));
  EXPECT_FALSE(cash.CanBuyWithCurrency(106));
  cash.SetAmount(104);
  EXPECT_FALSE(cash.CanBuyWithCurrency(105));
  EXPECT_EQ(cash.GetNominal(), 1u);
}

struct LoadCase {
  const char* name;
  // With no value the key is deleted before loading, so the default text decides. With a value,
  // that text is stored and the default is not used.
  std::optional<std::string> stored;
  std::string defaultAmount;
  uint64_t sceneAmount;
  uint64_t expectAmount;
  bool expectError;  // then the error line names the key and the bad text
  // Stays empty when loading ends on the amount the model already had, since an unchanged amount
  // is not written again.
  Writes expectWrites;
};

class LoadCurrency : public CurrencyFixture, public ::testing::WithParamInterface<LoadCase> {};

// Checks four effects of one LoadCurrency call: the amount, the writes, the change event and the
// error lines. The event is expected just when the scene's amount differs from the loaded one,
// such as 10 to 77.
TEST_P(LoadCurrency, AmountEventsStoreAndErrors) {
  const LoadCase& c = GetParam();
  record().defaultAmount = c.defaultAmount;
  cash.SetAmount(c.sceneAmount);  // the scene's amount (stores it: replaced just below)
  if (c.stored) {
    store().SetString("test_cash", *c.stored);
  } else {
    // Removes what the SetAmount above may have written. In BadDefaultFromScene a leftover "9"
    // would be loaded as a valid stored amount, and the bad default would never be read.
    store().DeleteKey("test_cash");
  }
  // The setup has filled both journals by now; clearing them leaves just the effects of
  // LoadCurrency to compare.
  events.clear();
  writes.clear();
  hx::LogCapture log;
  cash.LoadCurrency();
  EXPECT_EQ(cash.Amount(), c.expectAmount);
  EXPECT_EQ(writes, c.expectWrites);
  if (c.sceneAmount != c.expectAmount) {
    EXPECT_EQ(events, (Events{{c.sceneAmount, c.expectAmount}}));
  } else {
    EXPECT_TRUE(events.empty());
  }
  if (c.expectError) {
    // Loading reads the stored text first and the default when there is none, so the error must
    // quote whichever of the two was parsed.
    const std::string bad = c.stored ? *c.stored : c.defaultAmount;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"CurrencyModel. Amount under \"test_cash\" is not a decimal "
                                                     "amount: \"" +
                                                     bad + "\". Loading 0."});
  } else {
    EXPECT_TRUE(log.Errors().empty());
  }
}

// Bad texts that start from 3 or 9 show the fall to 0 as an event and a write of "0"; those that
// start from 0 show the error line alone. PastLargest is one above the largest amount and must be
// rejected, not wrapped to 0 silently. LeadingZeros shows that the number is written back in plain
// form, "007" becoming "7".
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCurrency,
    ::testing::Values(LoadCase{"FreshInstallDefault", std::nullopt, "250", 0, 250, false, {"250"}},
                      LoadCase{"FreshInstallZero", std::nullopt, "0", 0, 0, false, {}},
                      LoadCase{"NoTextAtAll", std::nullopt, "", 0, 0, false, {}},
                      LoadCase{"StoredWins", "77", "250", 0, 77, false, {"77"}},
                      LoadCase{"FromSceneAmount", "77", "250", 10, 77, false, {"77"}},
                      LoadCase{"LeadingZeros", "007", "0", 0, 7, false, {"7"}},
                      LoadCase{"Largest", "18446744073709551615", "0", 0, kMax, false, {"18446744073709551615"}},
                      LoadCase{"PastLargest", "18446744073709551616", "0", 3, 0, true, {"0"}},
                      LoadCase{"Negative", "-5", "0", 3, 0, true, {"0"}}, LoadCase{"Plus", "+5", "0", 0, 0, true, {}},
                      LoadCase{"Fraction", "1.5", "0", 0, 0, true, {}}, LoadCase{"Spaces", " 7", "0", 0, 0, true, {}},
                      LoadCase{"TrailingSpace", "7 ", "0", 0, 0, true, {}},
                      LoadCase{"BadDefault", std::nullopt, "12abc", 0, 0, true, {}},
                      LoadCase{"BadDefaultFromScene", std::nullopt, "lots", 9, 0, true, {"0"}}),
    [](const ::testing::TestParamInfo<LoadCase>& tc) { return std::string(tc.param.name); });

// Without a config the load stops with one error line and leaves the 4 in place, unlike a bad
// text, which resets the amount to 0.
TEST(LoadCurrencyWithoutRecord, ReportsAndKeepsTheAmount) {
  GameHarness harness;
  CurrencyModel orphan;
  orphan.SetAmount(4);
  hx::LogCapture log;
  orphan.LoadCurrency();
  EXPECT_EQ(orphan.Amount(), 4u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"CurrencyModel. Has No Config."});
}

// ---- The building price ----

class UnlockCost : public ::testing::Test {
 protected:
  GameHarness harness;
  BalanceModel balance;
  template <class T>
  T& Field(const char* name) {
    // The cast is unchecked: T must be the field's exact type, and the name must exist, because
    // the lookup result is dereferenced at once.
    return *static_cast<T*>(hx::TypeInfoOf<BalanceModel>().FindField(name)->address(&balance));
  }
};

// The price is 100 * 1.05^(n-1), rounded to the nearest whole number. Licence 4 gives 115.76, so
// 116; licence 7 gives 134.01, so 134.
TEST_F(UnlockCost, TableForLicenceNumbersOneToTen) {
  const uint64_t expected[] = {100, 105, 110, 116, 122, 128, 134, 141, 148, 155};
  for (int n = 1; n <= 10; ++n) {
    harness.store().SetInt(PlayerPrefsKeys::licenceNumberKey, n);
    EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), expected[n - 1]) << "licence " << n;
  }
}

// With no licence number stored the price is that of licence 1. The first purchase therefore
// stores 2, not 1, and the price moves one step up the table.
TEST_F(UnlockCost, PurchasesRaiseTheStoredLicenceNumber) {
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 100u);
  balance.SetBuildingUnlockedNumber();
  EXPECT_EQ(harness.store().GetInt(PlayerPrefsKeys::licenceNumberKey, 0), 2);
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 105u);
  balance.SetBuildingUnlockedNumber();
  EXPECT_EQ(harness.store().GetInt(PlayerPrefsKeys::licenceNumberKey, 0), 3);
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 110u);
}

TEST_F(UnlockCost, HalvesGoToTheEvenNeighbour) {
  // 1.5^(n-1) * 1 gives 1.5 and 2.25 * 2 = 4.5: both exact halves in single precision.
  Field<float>("_buildingUnlockMult") = 1.5f;
  // Licence 2 makes the power 1.5^1, so base costs of 1, 3 and 5 give 1.5, 4.5 and 7.5. The middle
  // one settles the rule: rounding halves away from zero would return 5 instead of 4.
  Field<int32_t>("_defaultBuildingUnlockCost") = 1;
  harness.store().SetInt(PlayerPrefsKeys::licenceNumberKey, 2);
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 2u);  // 1.5
  Field<int32_t>("_defaultBuildingUnlockCost") = 3;
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 4u);  // 4.5
  Field<int32_t>("_defaultBuildingUnlockCost") = 5;
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 8u);  // 7.5
}

struct BadCostCase {
  const char* name;
  float mult;
  int32_t cost;
  int32_t licence;
  uint64_t expect;
};

class UnlockCostOutOfRange : public UnlockCost, public ::testing::WithParamInterface<BadCostCase> {};

// A result that does not fit the unsigned price is clamped to the nearer end, with NaN counted as
// 0, and each call logs exactly one error.
TEST_P(UnlockCostOutOfRange, ReportedAndClamped) {
  const BadCostCase& c = GetParam();
  Field<float>("_buildingUnlockMult") = c.mult;
  Field<int32_t>("_defaultBuildingUnlockCost") = c.cost;
  harness.store().SetInt(PlayerPrefsKeys::licenceNumberKey, c.licence);
  hx::LogCapture log;
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), c.expect);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// Licence 2 lets the multiplier count, since at licence 1 the power is 0 and the factor is 1
// whatever the multiplier. PastTheRange gives 1e32 against a limit near 1.8e19. InfinitePower
// raises 1.05 to 4999, about 10^106, which is beyond single precision.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockCostOutOfRange,
                         ::testing::Values(BadCostCase{"NegativeCost", 1.05f, -100, 1, 0},
                                           BadCostCase{"NegativeMult", -1.05f, 100, 2, 0},
                                           BadCostCase{"NaNMult", std::nanf(""), 100, 2, 0},
                                           BadCostCase{"PastTheRange", 1e30f, 100, 2, kMax},
                                           BadCostCase{"InfinitePower", 1.05f, 100, 5000, kMax}),
                         [](const ::testing::TestParamInfo<BadCostCase>& tc) { return std::string(tc.param.name); });

TEST(RentPrice, NegativePriceIsReportedAsFree) {
  GameHarness harness;
  BalanceModel balance;
  EXPECT_EQ(balance.GetEquipmentRentPrice(), 3u);
  EXPECT_EQ(balance.GetEquipmentRentDuration(), 120.0f);
  // The field is signed but the price is unsigned, so a plain conversion of -2 would give a huge
  // price; the getter must return 0 and report it.
  balance.equipmentRentPrice = -2;
  hx::LogCapture log;
  EXPECT_EQ(balance.GetEquipmentRentPrice(), 0u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(BalanceDefaults, ConstructionDefaults) {
  BalanceModel balance;
  EXPECT_EQ(balance.parcelSpawnRate, 3.0f);
  EXPECT_EQ(balance.gemMilestone, 3);
  EXPECT_EQ(balance.equipmentRentPrice, 3);
  EXPECT_EQ(balance.equipmentRentDuration, 120.0f);
  // Reads the two remaining defaults by field name. The cast types must match the fields, int32_t
  // for the cost and float for the multiplier.
  const auto& type = hx::TypeInfoOf<BalanceModel>();
  EXPECT_EQ(*static_cast<int32_t*>(type.FindField("_defaultBuildingUnlockCost")->address(&balance)), 100);
  EXPECT_EQ(*static_cast<float*>(type.FindField("_buildingUnlockMult")->address(&balance)), 1.05f);
}

}  // namespace
}  // namespace hexpress::test
