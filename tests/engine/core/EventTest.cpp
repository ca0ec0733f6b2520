// Event ordering: handlers in the order added; adds and removes during a raise apply from
// the next raise; member handlers removed by (object, function).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hx::test
