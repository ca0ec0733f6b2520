// Watches: a holder's flag is cleared when a watched object is destroyed or says it changed,
// and never touched once the watch is reset, destroyed or copied; several holders on one
// object, and an object's slot taken by a newcomer, keep each watch to its own object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Watch.h"

namespace hx::test {
namespace {

struct Thing : Object {};

struct WatchRow {
  const char* what;
  std::function<void(std::unique_ptr<Thing>& thing, Watch& watch)> act;
  bool freshAfter;
  bool stillWatching;
};

const WatchRow kWatchRows[] = {
    {"nothing happens", [](auto&, auto&) {}, true, true},
    {"the object is destroyed", [](auto& thing, auto&) { thing.reset(); }, false, false},
    {"the object says it changed", [](auto& thing, auto&) { Watch::Notify(*thing); }, false, true},
    {"the watch is reset, then the object destroyed",
     [](auto& thing, auto& watch) {
       watch.Reset();
       thing.reset();
     },
     true, false},
    {"the watch is reset, then the object changes",
     [](auto& thing, auto& watch) {
       watch.Reset();
       Watch::Notify(*thing);
     },
     true, false},
    {"the watch moves to another object, then the first is destroyed",
     [](auto& thing, auto& watch) {
       static Thing other;
       bool otherFresh = true;
       watch.Set(&other, otherFresh);
       thing.reset();
       EXPECT_TRUE(otherFresh);
       watch.Reset();
     },
     true, false},
};

TEST(Watches, TellTheHolderExactlyWhenItsAddressesGoStale) {
  for (const WatchRow& r : kWatchRows) {
    SCOPED_TRACE(r.what);
    auto thing = std::make_unique<Thing>();
    bool fresh = true;
    Watch watch;
    watch.Set(thing.get(), fresh);
    EXPECT_EQ(watch.object(), thing.get());
    r.act(thing, watch);
    EXPECT_EQ(fresh, r.freshAfter);
    EXPECT_EQ(watch.object() != nullptr, r.stillWatching);
  }
}

TEST(Watches, SeveralHoldersOnOneObjectAreEachToldAndUnlinkInAnyOrder) {
  for (int leaving = 0; leaving < 3; ++leaving) {
    SCOPED_TRACE(leaving);
    auto thing = std::make_unique<Thing>();
    bool fresh[3] = {true, true, true};
    auto watches = std::make_unique<Watch[]>(3);
    for (int i = 0; i < 3; ++i) watches[i].Set(thing.get(), fresh[i]);
    EXPECT_EQ(Watch::CountOn(*thing), 3);
    watches[leaving].Reset();  // first, middle or last of the object's list
    EXPECT_EQ(Watch::CountOn(*thing), 2);
    thing.reset();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fresh[i], i == leaving) << i;
  }
}

TEST(Watches, AHolderGoneFirstLeavesNothingBehind) {
  auto thing = std::make_unique<Thing>();
  {
    bool fresh = true;
    Watch watch;
    watch.Set(thing.get(), fresh);
  }
  EXPECT_EQ(Watch::CountOn(*thing), 0);
  thing.reset();  // writes no flag of the gone holder (AddressSanitizer would see it)
}

TEST(Watches, ACopyWatchesNothingAndAnAssignmentDropsTheOldWatch) {
  auto thing = std::make_unique<Thing>();
  bool fresh = true;
  Watch watch;
  watch.Set(thing.get(), fresh);
  Watch copy(watch);
  EXPECT_EQ(copy.object(), nullptr);
  bool otherFresh = true;
  Watch assigned;
  assigned.Set(thing.get(), otherFresh);
  assigned = watch;
  EXPECT_EQ(assigned.object(), nullptr);
  EXPECT_EQ(Watch::CountOn(*thing), 1);
  thing.reset();
  EXPECT_FALSE(fresh);
  EXPECT_TRUE(otherFresh);
}

TEST(Watches, ANewcomerInAFreedSlotIsNotTheWatchedObject) {
  auto thing = std::make_unique<Thing>();
  bool fresh = true;
  Watch watch;
  watch.Set(thing.get(), fresh);
  thing.reset();
  auto newcomer = std::make_unique<Thing>();  // most likely in the freed slot
  EXPECT_EQ(Watch::CountOn(*newcomer), 0);
  fresh = true;
  Watch::Notify(*newcomer);
  newcomer.reset();
  EXPECT_TRUE(fresh);
}

}  // namespace
}  // namespace hx::test
