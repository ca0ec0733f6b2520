// The enabled-instances list: order of enabling kept or filled from the back, one entry per
// instance, leaving twice harmless, and an instance whose slot dies leaves the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnabledList.h"

namespace hx::test {
namespace {

struct Item {
  std::string name;
  EnabledList<Item>::Slot slot;
};

std::vector<std::string> Names(const EnabledList<Item>& list) {
  std::vector<std::string> out;
  for (const Item* i : list.items()) out.push_back(i->name);
  return out;
}

struct OrderCase {
  EnabledList<Item>::Order order;
  std::vector<std::string> afterRemovingB;  // from a, b, c, d
  std::vector<std::string> afterAlsoRemovingA;
};

TEST(EnabledList, RemovalKeepsTheOrderOrFillsFromTheBack) {
  const OrderCase cases[] = {
      {EnabledList<Item>::Order::Kept, {"a", "c", "d"}, {"c", "d"}},
      {EnabledList<Item>::Order::Unordered, {"a", "d", "c"}, {"c", "d"}},
  };
  for (const OrderCase& c : cases) {
    EnabledList<Item> list(c.order);
    Item a{"a", {}}, b{"b", {}}, cc{"c", {}}, d{"d", {}};
    for (Item* i : {&a, &b, &cc, &d}) list.Add(i, i->slot);
    list.Remove(b.slot);
    EXPECT_EQ(Names(list), c.afterRemovingB);
    list.Remove(a.slot);
    EXPECT_EQ(Names(list), c.afterAlsoRemovingA);
    // Places are remembered after the moves: the rest still leave cleanly.
    list.Remove(d.slot);
    list.Remove(cc.slot);
    EXPECT_TRUE(list.items().empty());
  }
}

TEST(EnabledList, EachInstanceOnceAndLeavingTwiceIsHarmless) {
  EnabledList<Item> list;
  Item a{"a", {}}, b{"b", {}};
  list.Add(&a, a.slot);
  list.Add(&a, a.slot);
  list.Add(&b, b.slot);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));
  const uint64_t v = list.version();
  list.Remove(a.slot);
  list.Remove(a.slot);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b"}));
  EXPECT_EQ(list.version(), v + 1) << "only a real change counts";
  EXPECT_FALSE(a.slot.listed());
  list.Add(&a, a.slot);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a"}));
}

TEST(EnabledList, AnInstanceDeletedWithoutLeavingIsTakenOff) {
  EnabledList<Item> list(EnabledList<Item>::Order::Unordered);
  auto a = std::make_unique<Item>();
  a->name = "a";
  Item b{"b", {}};
  list.Add(a.get(), a->slot);
  list.Add(&b, b.slot);
  a.reset();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b"}));
  list.Remove(b.slot);
  EXPECT_TRUE(list.items().empty());
}

}  // namespace
}  // namespace hx::test
