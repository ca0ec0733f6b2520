// Event ordering: handlers in the order added; adds and removes during a raise apply from
// the next raise; member handlers removed by (object, function). Scoped connections: order
// kept, dropped at once (even inside a raise), safe when they outlive their event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace hx::test {
namespace {

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void OnValue(int v) { out->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { out->push_back(name + "-other:" + std::to_string(v)); }
};

TEST(Event, RaisesInOrderAndEmptyDoesNothing) {
  Event<int> e;
  e.Raise(1);
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Add([&out](int v) { out.push_back("fn:" + std::to_string(v)); });
  e.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a:2", "b:2", "fn:2"}));
}

TEST(Event, MemberHandlersAreRemovedByObjectAndFunction) {
  Event<int> e;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnOther);
  e.Add(&b, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);
  e.Remove(&b, &Listener::OnOther);  // never added: nothing happens
  e.Raise(3);
  EXPECT_EQ(out, (std::vector<std::string>{"a-other:3", "b:3"}));
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
  Event<int> e;
  std::vector<std::string> out;
  Listener late{&out, "late"}, victim{&out, "victim"};
  e.Add([&](int v) {
    out.push_back("first:" + std::to_string(v));
    if (v == 1) {
      e.Add(&late, &Listener::OnValue);
      e.Remove(&victim, &Listener::OnValue);
    }
  });
  e.Add(&victim, &Listener::OnValue);
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"first:1", "victim:1"}));
  out.clear();
  e.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"first:2", "late:2"}));
}

TEST(Event, RemovingByIdAndCopiesDoNotShareHandlers) {
  Event<> e;
  int n = 0;
  uint64_t id = e.Add([&n] { ++n; });
  Event<> copy = e;
  copy.Raise();
  EXPECT_EQ(n, 0) << "a copied model must not call its original's listeners";
  e.Raise();
  e.Remove(id);
  e.Raise();
  EXPECT_EQ(n, 1);
}

TEST(Connection, HandlersRunInTheOrderConnectedMixedWithAdds) {
  Event<int> e;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"}, c{&out, "c"};
  Connection ca = e.Connect(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  Connection cc = e.Connect([&](int v) { c.OnValue(v); });
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "c:1"}));
  EXPECT_TRUE(ca.connected());
  EXPECT_EQ(e.Count(), 3u);
}

// Each way a connection ends, and what the next raise calls.
struct EndCase {
  const char* name;
  void (*end)(Connection& first, Connection& second, Event<int>& e);
  std::vector<std::string> expected;
};

const EndCase kEndCases[] = {
    {"disconnect", [](Connection& first, Connection&, Event<int>&) { first.Disconnect(); }, {"second:1"}},
    {"reassigned to an empty connection",
     [](Connection& first, Connection&, Event<int>&) { first = Connection(); },
     {"second:1"}},
    {"moved into another that then goes",
     [](Connection& first, Connection&, Event<int>&) { Connection moved = std::move(first); },
     {"second:1"}},
    {"the event is cleared", [](Connection&, Connection&, Event<int>& e) { e.Clear(); }, {}},
    {"disconnected twice",
     [](Connection&, Connection& second, Event<int>&) {
       second.Disconnect();
       second.Disconnect();
     },
     {"first:1"}},
};

TEST(Connection, EndsAsTold) {
  for (const EndCase& c : kEndCases) {
    Event<int> e;
    std::vector<std::string> out;
    Listener first{&out, "first"}, second{&out, "second"};
    Connection a = e.Connect(&first, &Listener::OnValue);
    Connection b = e.Connect(&second, &Listener::OnValue);
    c.end(a, b, e);
    e.Raise(1);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_FALSE(a.connected() && b.connected()) << c.name;
  }
}

TEST(Connection, DroppedDuringARaiseIsNotCalledByIt) {
  Event<int> e;
  std::vector<std::string> out;
  // The listener is destroyed by an earlier handler of the same raise: its own handler,
  // still in the raise's snapshot, must not run on the dead object.
  struct Owned {
    std::vector<std::string>* out;
    std::unique_ptr<std::string> name = std::make_unique<std::string>("victim");
    Connection c;
  };
  std::optional<Owned> victim;
  Connection killer = e.Connect([&](int v) {
    out.push_back("killer:" + std::to_string(v));
    victim.reset();
  });
  victim.emplace(Owned{&out});
  victim->c = e.Connect([&out, name = victim->name.get()](int v) { out.push_back(*name + ":" + std::to_string(v)); });
  e.Raise(1);
  e.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"killer:1", "killer:2"}));
}

// Dropped inside a raise, a handler is switched off at once and leaves the list when the
// outermost raise ends; a raise inside it, adds and removals meanwhile all see the list as
// the rules say.
TEST(Connection, DroppedInsideNestedRaisesLeavesWhenTheOuterOneEnds) {
  Event<int> e;
  std::vector<std::string> out;
  std::optional<Connection> victim;
  Connection late;
  Connection outer = e.Connect([&](int v) {
    out.push_back("outer:" + std::to_string(v));
    if (v != 1) return;
    victim->Disconnect();
    EXPECT_EQ(e.Count(), 2u) << "a dropped handler no longer counts";
    e.Raise(10);  // the inner raise skips the dropped one too
    late = e.Connect([&](int w) { out.push_back("late:" + std::to_string(w)); });
  });
  victim.emplace(e.Connect([&](int v) { out.push_back("victim:" + std::to_string(v)); }));
  Connection last = e.Connect([&](int v) { out.push_back("last:" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"outer:1", "outer:10", "last:10", "last:1"}));
  EXPECT_EQ(e.Count(), 3u);
  out.clear();
  e.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"outer:2", "last:2", "late:2"}));
  EXPECT_FALSE(victim->connected());
  EXPECT_TRUE(late.connected());
}

TEST(Connection, OutlivesItsEvent) {
  int n = 0;
  Connection c;
  {
    Event<> e;
    c = e.Connect([&n] { ++n; });
    e.Raise();
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());
  c.Disconnect();  // the event is gone: nothing to reach, nothing breaks
  EXPECT_EQ(n, 1);
}

TEST(Connection, AnEventDestroyedByItsOwnHandlerFinishesTheRaise) {
  auto e = std::make_unique<Event<>>();
  std::vector<std::string> out;
  Connection first = e->Connect([&] {
    out.push_back("first");
    e.reset();
  });
  Connection second = e->Connect([&] { out.push_back("second"); });
  e->Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(second.connected());
}

TEST(Connection, CopiedEventsDoNotShareConnections) {
  Event<> e;
  int n = 0;
  Connection c = e.Connect([&n] { ++n; });
  Event<> copy = e;
  copy.Raise();
  EXPECT_EQ(n, 0);
  c.Disconnect();
  EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace hx::test
