// Components listening to events: handlers in the order added, connections dropped by the
// engine just before the listener's OnDestroy, listeners dying inside a raise, events dying
// before their listeners, and the checks on what may be connected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

namespace hx::test {
namespace {

using Lines = std::vector<std::string>;

// Owns an event the way a game model does; other components listen to it.
class Source : public Component {
  HX_TYPE(Source, Component)

 public:
  Event<int> ON_VALUE;
};

class Hearer : public Component {
  HX_TYPE(Hearer, Component)

 public:
  std::string label;
  Lines* out = nullptr;
  std::function<void(Hearer&, int)> onValue;
  std::function<void(Hearer&)> onDestroy;

  void OnValue(int v) {
    out->push_back(label + ":" + std::to_string(v));
    if (onValue) onValue(*this, v);
  }
  void OnDestroy() override {
    out->push_back(label + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

struct Rig {
  Lines out;  // outlives the engine: the teardown's OnDestroy calls still write to it
  Engine engine;
  Scene& scene = engine.scene();
  Source* source = scene.CreateObject("source")->AddComponent<Source>();

  Hearer* Make(const std::string& label) {
    auto* h = scene.CreateObject(label)->AddComponent<Hearer>();
    h->label = label;
    h->out = &out;
    h->Listen(source->ON_VALUE, &Hearer::OnValue);
    return h;
  }
  void Frame() { engine.Frame(0.02f); }
};

TEST(Listen, HandlersRunInTheOrderAddedAcrossComponentsAndPlainHandlers) {
  Rig r;
  r.Make("a");
  r.source->ON_VALUE.Add([&](int v) { r.out.push_back("plain:" + std::to_string(v)); });
  Hearer* b = r.Make("b");
  b->Listen(r.source->ON_VALUE, [&](int v) { r.out.push_back("b-lambda:" + std::to_string(v)); });
  r.source->ON_VALUE.Raise(1);
  EXPECT_EQ(r.out, (Lines{"a:1", "plain:1", "b:1", "b-lambda:1"}));
}

// Whatever takes a listener away, its handlers are gone before its OnDestroy runs: a raise
// from inside that OnDestroy reaches only the others.
struct DropCase {
  const char* name;
  void (*destroy)(Rig&, Hearer* victim);
};

const DropCase kDropCases[] = {
    {"its object destroyed",
     [](Rig& r, Hearer* v) {
       Destroy(&v->gameObject());
       r.Frame();
     }},
    {"the component alone destroyed",
     [](Rig& r, Hearer* v) {
       Destroy(v);
       r.Frame();
     }},
    {"its parent destroyed",
     [](Rig& r, Hearer* v) {
       GameObject* parent = r.scene.CreateObject("parent");
       v->transform().SetParent(&parent->transform());
       Destroy(parent);
       r.Frame();
     }},
    {"the scene torn down", [](Rig& r, Hearer*) { r.scene.DestroyAll(); }},
};

TEST(Listen, DroppedBeforeTheDestructionHandler) {
  for (const DropCase& c : kDropCases) {
    Rig r;
    r.Make("a");
    Hearer* victim = r.Make("victim");
    Ref<Source> source = r.source;
    victim->onDestroy = [source](Hearer&) {
      if (source) source->ON_VALUE.Raise(7);
    };
    r.Frame();
    c.destroy(r, victim);
    Lines victimLines;
    for (const std::string& line : r.out)
      if (line.rfind("victim", 0) == 0) victimLines.push_back(line);
    EXPECT_EQ(victimLines, (Lines{"victim.OnDestroy"})) << c.name;
    if (Object::Resolve(source.handle)) {
      r.out.clear();
      source->ON_VALUE.Raise(8);
      EXPECT_EQ(r.out, (Lines{"a:8"})) << c.name;
    }
  }
}

TEST(Listen, AListenerDestroyedInsideARaiseIsNotCalled) {
  Rig r;
  Hearer* killer = r.Make("killer");
  r.Make("victim");
  r.Make("after");
  // The whole scene goes from inside the first handler: the victim and the source are
  // deleted while the raise still holds their handlers.
  killer->onValue = [&](Hearer&, int) { r.scene.DestroyAll(); };
  r.source->ON_VALUE.Raise(1);
  EXPECT_EQ(r.out, (Lines{"killer:1", "killer.OnDestroy", "victim.OnDestroy", "after.OnDestroy"}));
}

TEST(Listen, AnEventThatDiesFirstLeavesItsListenersWell) {
  Rig r;
  Hearer* a = r.Make("a");
  r.Frame();
  Destroy(&r.source->gameObject());
  r.Frame();
  Destroy(&a->gameObject());
  r.Frame();
  EXPECT_EQ(r.out, (Lines{"a.OnDestroy"}));
}

TEST(Listen, StopListeningDropsOneConnectionEarly) {
  Rig r;
  Hearer* a = r.Make("a");
  ListenId extra = a->Listen(r.source->ON_VALUE, [&](int v) { r.out.push_back("extra:" + std::to_string(v)); });
  r.source->ON_VALUE.Raise(1);
  a->StopListening(extra);
  a->StopListening(extra);  // already gone: nothing happens
  a->StopListening(0);
  r.source->ON_VALUE.Raise(2);
  EXPECT_EQ(r.out, (Lines{"a:1", "extra:1", "a:2"}));
}

TEST(Listen, AHandlerOfAnotherClassIsRefused) {
  Rig r;
  LogCapture log;
  auto* rec = r.scene.CreateObject("rec")->AddComponent<Recorder>();
  EXPECT_EQ(rec->Listen(r.source->ON_VALUE, &Hearer::OnValue), 0u);
  EXPECT_TRUE(r.source->ON_VALUE.Empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Listen: the handler is a member of another class than Recorder"), std::string::npos);
}

}  // namespace
}  // namespace hx::test
