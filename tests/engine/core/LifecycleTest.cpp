// The moments of the frame: creation batches, enable rules, first-frame calls, activation,
// deferred destruction and scene reloads, checked against a journal of calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

namespace hx::test {
namespace {

using Lines = std::vector<std::string>;

// One row of the table. The journal runs from the load batch through the last betweenFrames call,
// so anything build triggers at once would show up in it too.
struct LifecycleCase {
  const char* name;
  // Builds the scene (inside a load batch) and may act between frames.
  std::function<void(Scene&)> build;
  // With 0 the row ends right after the load batch, leaving just the wake and enable passes to
  // compare.
  int frames;
  // Runs after the last frame as well, and may be null. What it causes at once is noted after the
  // calls of frame k and before the marker of frame k + 1.
  std::function<void(Scene&, int frame)> betweenFrames;  // after frame k (1-based)
  // Compared whole and in order: an extra call or a swapped pair fails the row just as a missing
  // call does.
  Lines expected;
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, JournalMatches) {
  const LifecycleCase& c = GetParam();
  // The journal outlives each test, so it is emptied before the engine exists; lines left by an
  // earlier row would otherwise head this one.
  Journal().clear();
  Engine engine;
  Scene& scene = engine.scene();
  // Inside the batch Awake and OnEnable are held back until EndBatch. That lets a builder create a
  // recorder first and then disable it or give it hooks, before any of its calls has run.
  size_t batch = scene.BeginBatch();
  c.build(scene);
  scene.EndBatch(batch);
  for (int f = 1; f <= c.frames; ++f) {
    Journal().push_back("-- frame " + std::to_string(f));
    engine.Frame(0.02f);
    // Rows that pass nullptr leave the function empty, and calling an empty std::function throws.
    if (c.betweenFrames) c.betweenFrames(scene, f);
  }
  // The engine is still alive at this point, so calls made while it is torn down are not part of
  // the comparison.
  EXPECT_EQ(Journal(), c.expected) << c.name;
}

Recorder* Rec(Scene& s, const char* label, Transform* parent = nullptr) { return MakeRecorder(s, label, parent); }

// Overrides none of the per-frame calls, like a renderer or a collider.
class Quiet : public Component {
  HX_TYPE(Quiet, Component)
};

// Switches each named object's recorder off and on again: it leaves a hole in the frame's
// lists and joins them again at the end.
void Reenable(Scene& s, std::initializer_list<const char*> labels) {
  // Each recorder goes off and on before the next is touched, so the order of the labels is their
  // order at the back: {"a", "c"} applied to a, b, c, d gives b, d, a, c. The names must belong to
  // active objects, because Find passes over inactive ones and its result is used unchecked.
  for (const char* label : labels) {
    auto* r = s.Find(label)->GetComponent<Recorder>();
    r->SetEnabled(false);
    r->SetEnabled(true);
  }
}

// A step (SetUpdateStep) that notes the component it was handed.
void NoteStep(Component& self) { Journal().push_back(static_cast<Recorder&>(self).label + ".Step"); }

// Sets the step in OnEnable, the first `times` times only.
Recorder* Stepped(Scene& s, const char* label, int times = 1000) {
  Recorder* r = Rec(s, label);
  // The count lives in the stored lambda, hence mutable, and goes down with each enabling. With
  // times = 1 the first OnEnable sets the step and the second leaves the component to its plain
  // Update. The default of 1000 is more than any row here uses up.
  r->onEnable = [times](Recorder& self) mutable {
    if (times-- > 0) self.SetUpdateStep(&NoteStep);
  };
  return r;
}

// Each row gets a fresh engine. A frame of 0.02 s holds exactly one fixed step, which is why the
// expected lists show one FixedUpdate per enabled component and frame, ahead of the updates.
const LifecycleCase kCases[] = {
    {"load: every Awake before any OnEnable, then Start before the first update",
     [](Scene& s) {
       Rec(s, "a");
       Rec(s, "b");
     },
     2,
     nullptr,
     {"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "-- frame 1", "a.Start", "b.Start", "a.FixedUpdate",
      "b.FixedUpdate", "a.Update", "b.Update", "-- frame 2", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"}},
    {"load: an inactive object sleeps until activated, then wakes and starts next frame",
     [](Scene& s) { Rec(s, "a")->gameObject().SetActive(false); },
     3,
     [](Scene& s, int f) {
       // The object is reached through roots() because Find would pass over it while inactive.
       // SetActive wakes and enables it inside the call, before the marker of frame 2; Start waits
       // for that frame.
       if (f == 1) s.roots()[0]->SetActive(true);
     },
     {"-- frame 1", "a.Awake", "a.OnEnable", "-- frame 2", "a.Start", "a.FixedUpdate", "a.Update", "-- frame 3",
      "a.FixedUpdate", "a.Update"}},
    {"load: an Awake that switches another off before the enable pass: neither enable nor disable",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       Recorder* b = Rec(s, "b");
       // a wakes before b, so b is switched off while still asleep. It gets its Awake all the
       // same, but the enable pass then finds it off, and having never been enabled it has no
       // OnDisable either.
       a->onAwake = [b](Recorder&) { b->SetEnabled(false); };
     },
     1,
     nullptr,
     {"a.Awake", "b.Awake", "a.OnEnable", "-- frame 1", "a.Start", "a.FixedUpdate", "a.Update"}},
    {"load: an Awake that switches a disabled one on: exactly one OnEnable",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       Recorder* b = Rec(s, "b");
       b->SetEnabled(false);
       // b goes into the load disabled and turns itself on in its own Awake. Its OnEnable comes in
       // the enable pass, after a's, and not a second time from the SetEnabled call.
       b->onAwake = [](Recorder& self) { self.SetEnabled(true); };
       a->onAwake = nullptr;
     },
     0,
     nullptr,
     {"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}},
    {"load: a disabled component wakes but gets no enable, start or update",
     [](Scene& s) { Rec(s, "a")->SetEnabled(false); },
     1,
     nullptr,
     {"a.Awake", "-- frame 1"}},
    {"enabling later: OnEnable at once, Start on the next frame, once",
     [](Scene& s) { Rec(s, "a")->SetEnabled(false); },
     3,
     [](Scene& s, int f) {
       auto* r = s.roots()[0]->GetComponent<Recorder>();
       if (f == 1) r->SetEnabled(true);
       // By now the component has had its Start in frame 2. Going off and on again brings
       // OnDisable and OnEnable at once, but frame 3 must show no second Start.
       if (f == 2) {
         r->SetEnabled(false);
         r->SetEnabled(true);
       }
     },
     {"a.Awake", "-- frame 1", "a.OnEnable", "-- frame 2", "a.Start", "a.FixedUpdate", "a.Update", "a.OnDisable",
      "a.OnEnable", "-- frame 3", "a.FixedUpdate", "a.Update"}},
    {"deactivating a parent disables the child; reactivating enables without a second Awake or Start",
     [](Scene& s) {
       Recorder* p = Rec(s, "p");
       Rec(s, "c", &p->transform());
     },
     3,
     [](Scene& s, int f) {
       // p is the root and c hangs below it, so switching p alone has to reach both. The journal
       // expects the parent first in both directions.
       if (f == 1) s.roots()[0]->SetActive(false);
       if (f == 2) s.roots()[0]->SetActive(true);
     },
     {"p.Awake",       "c.Awake",       "p.OnEnable", "c.OnEnable",    "-- frame 1",    "p.Start",     "c.Start",
      "p.FixedUpdate", "c.FixedUpdate", "p.Update",   "c.Update",      "p.OnDisable",   "c.OnDisable", "-- frame 2",
      "p.OnEnable",    "c.OnEnable",    "-- frame 3", "p.FixedUpdate", "c.FixedUpdate", "p.Update",    "c.Update"}},
    {"destroy takes effect at the end of the frame: still updated that frame, then disable and destroy",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       // Destroy here just marks the object. b still gets its Update afterwards, and a's OnDisable
       // and OnDestroy close frame 1, before the marker of frame 2.
       a->onUpdate = [](Recorder& self) { Destroy(&self.gameObject()); };
       Rec(s, "b");
     },
     2,
     nullptr,
     {"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "-- frame 1", "a.Start", "b.Start", "a.FixedUpdate",
      "b.FixedUpdate", "a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "-- frame 2", "b.FixedUpdate",
      "b.Update"}},
    {"a component created during Update starts on the next frame, woken inside the call",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       a->onStart = [](Recorder& self) {
         // Outside a batch AddComponent wakes and enables the component before it returns, so
         // those two lines carry the default label and "n" appears from Start on. Although it is
         // made before the fixed step and the updates of frame 1, it takes part in neither until
         // frame 2.
         auto* n = self.gameObject().AddComponent<Recorder>();  // label "r" at Awake time
         n->label = "n";
       };
     },
     2,
     nullptr,
     {"a.Awake", "a.OnEnable", "-- frame 1", "a.Start", "r.Awake", "r.OnEnable", "a.FixedUpdate", "a.Update",
      "-- frame 2", "n.Start", "a.FixedUpdate", "n.FixedUpdate", "a.Update", "n.Update"}},
    {"components without the per-frame calls drop out; the rest keep the order of enabling through leaving and "
     "coming back",
     [](Scene& s) {
       Rec(s, "a");
       // The six silent components are enabled between a and b; the calls of a, b and c must come
       // in the same order as if they were not there.
       for (int i = 0; i < 6; ++i) s.CreateObject("quiet")->AddComponent<Quiet>();
       Rec(s, "b");
       Rec(s, "c");
     },
     3,
     [](Scene& s, int f) {
       if (f == 1) {
         auto* b = s.Find("b")->GetComponent<Recorder>();
         // Leaving and coming back costs b its place: the order a, b, c becomes a, c, b from frame
         // 2 on.
         b->SetEnabled(false);
         b->SetEnabled(true);
       }
       // The loop ends because Find passes over inactive objects: each turn hides the one it
       // found, until none is left after six. Frame 3 must then keep the order a, c, b.
       if (f == 2)
         while (GameObject* q = s.Find("quiet")) q->SetActive(false);
     },
     {"a.Awake",       "b.Awake",  "c.Awake",     "a.OnEnable",    "b.OnEnable",    "c.OnEnable",    "-- frame 1",
      "a.Start",       "b.Start",  "c.Start",     "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",
      "b.Update",      "c.Update", "b.OnDisable", "b.OnEnable",    "-- frame 2",    "a.FixedUpdate", "c.FixedUpdate",
      "b.FixedUpdate", "a.Update", "c.Update",    "b.Update",      "-- frame 3",    "a.FixedUpdate", "c.FixedUpdate",
      "b.FixedUpdate", "a.Update", "c.Update",    "b.Update"}},
    {"an Update that switches off a later component and itself: neither is called again",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       Recorder* b = Rec(s, "b");
       Rec(s, "c");
       // b stands after a, so it loses its Update within this same frame, while c, further on,
       // must still get its own. a has already been called in frame 1 and is missing from frame 2.
       a->onUpdate = [b](Recorder& self) {
         b->SetEnabled(false);
         self.SetEnabled(false);
       };
     },
     2,
     nullptr,
     {"a.Awake",     "b.Awake",     "c.Awake",  "a.OnEnable",    "b.OnEnable",    "c.OnEnable",    "-- frame 1",
      "a.Start",     "b.Start",     "c.Start",  "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",
      "b.OnDisable", "a.OnDisable", "c.Update", "-- frame 2",    "c.FixedUpdate", "c.Update"}},
    {"a paused Update is passed over while FixedUpdate goes on; resumed, it is back in its place; paused while "
     "disabled, it comes back paused",
     [](Scene& s) {
       Rec(s, "a");
       Rec(s, "b");
       Rec(s, "c");
     },
     3,
     [](Scene& s, int f) {
       auto* b = s.Find("b")->GetComponent<Recorder>();
       auto* c = s.Find("c")->GetComponent<Recorder>();
       // A pause is not a disable: no OnDisable is noted, and b's FixedUpdate goes on in frame 2
       // while its Update is left out.
       if (f == 1) b->SetUpdatePaused(true);
       if (f == 2) {
         c->SetEnabled(false);
         // The pause is set while c is off and has to survive the enabling that follows: frame 3
         // shows c.FixedUpdate but no c.Update. c was last already, so coming back does not change
         // the order.
         c->SetUpdatePaused(true);
         c->SetEnabled(true);
         b->SetUpdatePaused(false);
       }
     },
     {"a.Awake",       "b.Awake",       "c.Awake",       "a.OnEnable",    "b.OnEnable",    "c.OnEnable",
      "-- frame 1",    "a.Start",       "b.Start",       "c.Start",       "a.FixedUpdate", "b.FixedUpdate",
      "c.FixedUpdate", "a.Update",      "b.Update",      "c.Update",      "-- frame 2",    "a.FixedUpdate",
      "b.FixedUpdate", "c.FixedUpdate", "a.Update",      "c.Update",      "c.OnDisable",   "c.OnEnable",
      "-- frame 3",    "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",      "b.Update"}},
    {"a paused component keeps its pause when the list closes its holes, and resumes in its place",
     [](Scene& s) {
       Rec(s, "a");
       Rec(s, "b");
       Rec(s, "c");
       Rec(s, "d");
     },
     4,
     [](Scene& s, int f) {
       if (f == 1) {
         // b is paused first, then a and c leave holes on both sides of it. The order becomes b,
         // d, a, c, and in frames 2 and 3 b has its FixedUpdate there but no Update; a pause tied
         // to the old position would silence the wrong component.
         s.Find("b")->GetComponent<Recorder>()->SetUpdatePaused(true);
         Reenable(s, {"a", "c"});
       }
       // Resuming needs no new enabling, so b is updated at its own place, ahead of d, in frame 4.
       if (f == 3) s.Find("b")->GetComponent<Recorder>()->SetUpdatePaused(false);
     },
     {"a.Awake",       "b.Awake",       "c.Awake",       "d.Awake",       "a.OnEnable",    "b.OnEnable",
      "c.OnEnable",    "d.OnEnable",    "-- frame 1",    "a.Start",       "b.Start",       "c.Start",
      "d.Start",       "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update",
      "b.Update",      "c.Update",      "d.Update",      "a.OnDisable",   "a.OnEnable",    "c.OnDisable",
      "c.OnEnable",    "-- frame 2",    "b.FixedUpdate", "d.FixedUpdate", "a.FixedUpdate", "c.FixedUpdate",
      "d.Update",      "a.Update",      "c.Update",      "-- frame 3",    "b.FixedUpdate", "d.FixedUpdate",
      "a.FixedUpdate", "c.FixedUpdate", "d.Update",      "a.Update",      "c.Update",      "-- frame 4",
      "b.FixedUpdate", "d.FixedUpdate", "a.FixedUpdate", "c.FixedUpdate", "b.Update",      "d.Update",
      "a.Update",      "c.Update"}},
    {"paused before its first frame, a component still starts and updates once resumed; one enabled only after "
     "the load starts then, before its first update",
     [](Scene& s) {
       Rec(s, "a");
       // Paused before it has even woken, b still gets Start and FixedUpdate in frame 1; its first
       // Update comes in frame 3, after the pause is lifted.
       Rec(s, "b")->SetUpdatePaused(true);
       Rec(s, "c")->SetEnabled(false);
     },
     3,
     [](Scene& s, int f) {
       // OnEnable follows at once, but Start belongs to the opening of frame 2, ahead of all fixed
       // steps and updates of that frame.
       if (f == 1) s.Find("c")->GetComponent<Recorder>()->SetEnabled(true);
       if (f == 2) s.Find("b")->GetComponent<Recorder>()->SetUpdatePaused(false);
     },
     {"a.Awake",       "b.Awake",       "c.Awake",       "a.OnEnable", "b.OnEnable", "-- frame 1", "a.Start",
      "b.Start",       "a.FixedUpdate", "b.FixedUpdate", "a.Update",   "c.OnEnable", "-- frame 2", "c.Start",
      "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",   "c.Update",   "-- frame 3", "a.FixedUpdate",
      "b.FixedUpdate", "c.FixedUpdate", "a.Update",      "b.Update",   "c.Update"}},
    {"an Update that switches a later component off and on again: that one is called once, at the end of the walk, "
     "and keeps its new place",
     [](Scene& s) {
       Recorder* a = Rec(s, "a");
       Recorder* b = Rec(s, "b");
       Rec(s, "c");
       // The flag makes the switch happen in frame 1 alone, so that frame 2 can show where b
       // stays. In frame 1 its old place is passed over and the walk still reaches the new one at
       // the back: a, c, b, with b updated once.
       a->onUpdate = [b, once = true](Recorder&) mutable {
         if (!once) return;
         once = false;
         b->SetEnabled(false);
         b->SetEnabled(true);
       };
     },
     2,
     nullptr,
     {"a.Awake",       "b.Awake",    "c.Awake",  "a.OnEnable",    "b.OnEnable",    "c.OnEnable",    "-- frame 1",
      "a.Start",       "b.Start",    "c.Start",  "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update",
      "b.OnDisable",   "b.OnEnable", "c.Update", "b.Update",      "-- frame 2",    "a.FixedUpdate", "c.FixedUpdate",
      "b.FixedUpdate", "a.Update",   "c.Update", "b.Update"}},
    {"a step stands in for Update at the component's place, through the list closing its holes and a pause",
     [](Scene& s) {
       Rec(s, "a");
       Stepped(s, "b");
       Rec(s, "c");
       Rec(s, "d");
     },
     4,
     [](Scene& s, int f) {
       // The order becomes b, d, a, c, and the step must move along with b: frame 2 has b.Step
       // ahead of d.Update.
       if (f == 1) Reenable(s, {"a", "c"});
       // The pause holds back the step just as it does Update: frame 3 has neither b.Step nor
       // b.Update, and frame 4 has the step again without its being set anew.
       if (f == 2) s.Find("b")->GetComponent<Recorder>()->SetUpdatePaused(true);
       if (f == 3) s.Find("b")->GetComponent<Recorder>()->SetUpdatePaused(false);
     },
     {"a.Awake",       "b.Awake",       "c.Awake",       "d.Awake",       "a.OnEnable",    "b.OnEnable",
      "c.OnEnable",    "d.OnEnable",    "-- frame 1",    "a.Start",       "b.Start",       "c.Start",
      "d.Start",       "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update",
      "b.Step",        "c.Update",      "d.Update",      "a.OnDisable",   "a.OnEnable",    "c.OnDisable",
      "c.OnEnable",    "-- frame 2",    "b.FixedUpdate", "d.FixedUpdate", "a.FixedUpdate", "c.FixedUpdate",
      "b.Step",        "d.Update",      "a.Update",      "c.Update",      "-- frame 3",    "b.FixedUpdate",
      "d.FixedUpdate", "a.FixedUpdate", "c.FixedUpdate", "d.Update",      "a.Update",      "c.Update",
      "-- frame 4",    "b.FixedUpdate", "d.FixedUpdate", "a.FixedUpdate", "c.FixedUpdate", "b.Step",
      "d.Update",      "a.Update",      "c.Update"}},
    {"a step lasts while the component stays enabled: enabled again without setting it, or set to none, Update "
     "is called",
     [](Scene& s) {
       // a sets its step at the first enabling only, so after being switched off and on it falls
       // back to Update, now behind b.
       Stepped(s, "a", 1);
       Stepped(s, "b");
     },
     3,
     [](Scene& s, int f) {
       if (f == 1) Reenable(s, {"a"});
       // Passing null returns b to its Update without disabling it, so it keeps its place ahead of
       // a in frame 3.
       if (f == 2) s.Find("b")->GetComponent<Recorder>()->SetUpdateStep(nullptr);
     },
     {"a.Awake",    "b.Awake",       "a.OnEnable",    "b.OnEnable",    "-- frame 1", "a.Start",
      "b.Start",    "a.FixedUpdate", "b.FixedUpdate", "a.Step",        "b.Step",     "a.OnDisable",
      "a.OnEnable", "-- frame 2",    "b.FixedUpdate", "a.FixedUpdate", "b.Step",     "a.Update",
      "-- frame 3", "b.FixedUpdate", "a.FixedUpdate", "b.Update",      "a.Update"}},
};

// By default the tests are numbered by row, so inserting a row shifts the numbers after it; the
// name in the failure message tells which moment failed.
INSTANTIATE_TEST_SUITE_P(Moments, LifecycleTable, ::testing::ValuesIn(kCases));

// A look-ahead that notes both its stages.
void NoteAhead(const Component& self, Component::AheadStage stage) {
  // The cast is unchecked, as in NoteStep: both functions may be set on recorders only.
  Journal().push_back(static_cast<const Recorder&>(self).label +
                      (stage == Component::kAskOwnLines ? ".AskOwn" : ".AskPointees"));
}

// A long list of stepped components: each one far enough down the list is asked for its own
// lines, then for what they point at, then stepped, in that order (one near the start may
// miss either stage); a paused one and one whose step has no look-ahead are never asked;
// the look-ahead is called at most once per stage and frame.
TEST(Lifecycle, StepLookAheadAsksBeforeTheStep) {
  Journal().clear();
  Engine engine;
  Scene& scene = engine.scene();
  size_t batch = scene.BeginBatch();
  // The list must stay long enough to hold r17, which gets paused, and r20, which has no
  // look-ahead.
  constexpr int kCount = 24;
  for (int i = 0; i < kCount; ++i) {
    Recorder* r = Rec(scene, ("r" + std::to_string(i)).c_str());
    // EndBatch triggers OnEnable, so all steps are in place before the first frame. r20 alone gets
    // a null look-ahead and must still be stepped.
    r->onEnable = [i](Recorder& self) { self.SetUpdateStep(&NoteStep, i == 20 ? nullptr : &NoteAhead); };
  }
  scene.EndBatch(batch);
  engine.Frame(0.02f);  // the starts
  scene.Find("r17")->GetComponent<Recorder>()->SetUpdatePaused(true);
  // Steps and asks of the first frame are dropped, so the counts below are those of a single
  // frame.
  Journal().clear();
  engine.Frame(0.02f);
  const Lines& j = Journal();
  // For a line that is missing this gives the size of the journal, which would pass as a late
  // position; the counts are therefore asserted before positions are compared.
  auto at = [&](const std::string& line) { return std::find(j.begin(), j.end(), line) - j.begin(); };
  auto count = [&](const std::string& line) { return std::count(j.begin(), j.end(), line); };
  for (int i = 0; i < kCount; ++i) {
    // Whole lines are compared, so the label "r1" does not also match the lines of r10 to r19.
    const std::string label = "r" + std::to_string(i);
    SCOPED_TRACE(label);
    EXPECT_LE(count(label + ".AskOwn"), 1);
    EXPECT_LE(count(label + ".AskPointees"), 1);
    if (i == 17) {
      EXPECT_EQ(count(label + ".Step"), 0);
      EXPECT_EQ(count(label + ".AskOwn") + count(label + ".AskPointees"), 0);
      continue;
    }
    EXPECT_EQ(count(label + ".Step"), 1);
    if (i == 20) {
      EXPECT_EQ(count(label + ".AskOwn") + count(label + ".AskPointees"), 0);
      continue;
    }
    // The first few have too few places before them to be asked from at either stage.
    if (i < kCount / 2 && count(label + ".AskOwn") == 0) continue;
    // From r12 on both stages are required. An earlier component gets this far only if it was
    // asked for its own lines, and then the second stage must have followed.
    ASSERT_EQ(count(label + ".AskOwn"), 1);
    ASSERT_EQ(count(label + ".AskPointees"), 1);
    EXPECT_LT(at(label + ".AskOwn"), at(label + ".AskPointees"));
    EXPECT_LT(at(label + ".AskPointees"), at(label + ".Step"));
  }
}

TEST(Lifecycle, DelayedDestroyWaitsForItsTime) {
  Journal().clear();
  Engine engine;
  size_t b = engine.scene().BeginBatch();
  Recorder* r = MakeRecorder(engine.scene(), "a");
  engine.scene().EndBatch(b);
  // The reference turns false once its target is destroyed, so it can be tested afterwards where
  // the plain pointer could not.
  Ref<Recorder> ref = r;
  Destroy(&r->gameObject(), 0.1f);
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);  // 0.08 s
  EXPECT_TRUE(ref);
  engine.Frame(0.02f);
  // Two more frames bring the time to 0.12 s. Stopping at 0.10 s would make the result hang on how
  // the float sums round.
  engine.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Journal().back(), "a.OnDestroy");
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
  Journal().clear();
  Engine engine;
  GameObject* go = engine.scene().CreateObject("o");
  Recorder* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref = r;
  Destroy(r);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  engine.Frame(0.02f);
  // The component is gone, yet the last two checks need its object untouched: no recorder on it,
  // and still found by name as the same pointer.
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine.scene().Find("o"), go);
}

TEST(Lifecycle, DestroyCallbacksMayDestroyMore) {
  Journal().clear();
  Engine engine;
  GameObject* a = engine.scene().CreateObject("a");
  GameObject* b = engine.scene().CreateObject("b");
  Ref<GameObject> refB = b;
  auto* ra = a->AddComponent<Recorder>();
  // This asks for another destruction while the end-of-frame pass is already at work. A single
  // frame has to finish both, leaving no object behind.
  ra->onDestroy = [b](Recorder&) { Destroy(b); };
  Destroy(a);
  engine.Frame(0.02f);
  EXPECT_FALSE(refB);
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST(Lifecycle, ReloadDestroysEverythingAndLoadsAgainAtTheEndOfTheFrame) {
  Journal().clear();
  Engine engine;
  int loads = 0;
  engine.SetSceneLoader([&loads](Scene& s, const std::string& path) {
    ++loads;
    // The running number in the name tells the two loads of the same path apart: #1 must vanish
    // and #2 appear.
    s.CreateObject(path + "#" + std::to_string(loads));
    return true;
  });
  engine.LoadSceneNow("scenes/x.json");
  Ref<GameObject> first = engine.scene().Find("scenes/x.json#1");
  ASSERT_TRUE(first);
  // No path is passed: the reload has to remember the one given to LoadSceneNow, which the name of
  // the second object confirms.
  engine.ReloadScene();
  EXPECT_TRUE(first) << "the reload waits for the end of the frame";
  engine.Frame(0.02f);
  EXPECT_FALSE(first);
  EXPECT_NE(engine.scene().Find("scenes/x.json#2"), nullptr);
  EXPECT_EQ(loads, 2);
}

TEST(Lifecycle, AReloadRunsItsBetweenScenesStepAfterTheOldSceneIsGoneAndOnce) {
  Journal().clear();
  Engine engine;
  int loads = 0;
  engine.SetSceneLoader([&loads](Scene& s, const std::string&) {
    ++loads;
    Journal().push_back("load " + std::to_string(loads));
    // The label carries the load number, so the OnDestroy line shows which scene the recorder
    // belonged to.
    s.CreateObject("o")->AddComponent<Recorder>()->label = "scene" + std::to_string(loads);
    return true;
  });
  engine.LoadSceneNow("scenes/x.json");
  engine.Frame(0.02f);
  Journal().clear();
  engine.ReloadScene([] { Journal().push_back("between"); });
  EXPECT_TRUE(Journal().empty()) << "nothing before the end of the frame";
  engine.Frame(0.02f);
  const std::vector<std::string>& j = Journal();
  const auto at = [&j](const std::string& e) { return std::find(j.begin(), j.end(), e) - j.begin(); };
  // Without this, a missing "between" would get the position past the end, and the next comparison
  // would hold for the wrong reason.
  ASSERT_LT(at("between"), static_cast<long>(j.size()));
  EXPECT_LT(at("scene1.OnDestroy"), at("between"));
  EXPECT_LT(at("between"), at("load 2"));
  engine.ReloadScene();
  engine.Frame(0.02f);
  // The journal was not cleared and j refers to it directly, so this count covers both reloads.
  EXPECT_EQ(std::count(j.begin(), j.end(), "between"), 1) << "a later reload does not run it again";
  EXPECT_EQ(loads, 3);
}

TEST(Lifecycle, FixedStepsFollowTheAccumulatedTime) {
  Journal().clear();
  Engine engine;
  GameObject* go = engine.scene().CreateObject("a");
  go->AddComponent<Recorder>()->label = "a";
  engine.Frame(0.01f);  // starts; half a step
  Journal().clear();
  engine.Frame(0.05f);  // 0.06 s in all: three steps
  // The half step left from the first frame has to carry over: 0.05 s alone holds two whole steps
  // of 0.02 s, and the third comes from 0.01 + 0.05 = 0.06.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.FixedUpdate"), 3);
}

TEST(Lifecycle, FindSkipsInactiveObjects) {
  Engine engine;
  GameObject* a = engine.scene().CreateObject("same");
  GameObject* b = engine.scene().CreateObject("same");
  // The object created first is the one switched off, so a search that ignored activity and took
  // the first match would return a instead of b.
  a->SetActive(false);
  EXPECT_EQ(engine.scene().Find("same"), b);
  b->AddComponent<Recorder>();
  EXPECT_EQ(engine.scene().FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
}

}  // namespace
}  // namespace hx::test
